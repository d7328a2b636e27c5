#pragma once
// The editor's commands, run by ExecuteCommand and reached from the keyboard through the key
// map. Their display names are the string table's entries SCommandNames + code.
#include <cstdint>

enum TCommandAction : uint8_t {
  caLEFT = 0,
  caRIGHT,
  caLINEHOME,
  caLINEEND,
  caUP,
  caDOWN,
  caPAGEUP,
  caPAGEDOWN,
  caWORDLEFT,
  caWORDRIGHT,
  caDOCSTART,
  caDOCEND,
  caCUT,
  caCOPY,
  caPASTE,
  caDELETE,
  caBACKSPACE,
  caBLOCKIND,
  caBLOCKUND,
  caINSTOGGLE,
  caSETBOOKMARK0,  // .. caSETBOOKMARK9 = 29
  caGOTOBOOKMARK0 = 30,  // .. caGOTOBOOKMARK9 = 39
  caDELETELINE = 40,
  caUNDO,
  caREDO,
  caDELPREVWORD,
  caPRINTSEL,
  caDELNEXTWORD,
  caSCROLLUP,
  caSCROLLDOWN,
};

inline constexpr int CommandActionCount = 48;
