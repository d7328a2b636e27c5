#pragma once
// What a change report says changed.
#include <cstdint>

// TChangeReason bits of the model's change reasons (TEditModel::ChangeReasons).
enum : uint32_t {
  smrcSELECTION = 0x01,
  smrcTEXT = 0x02,
  smrcUPDATE = 0x04,
  smrcEFFECT = 0x08,
  smrcSCROLL = 0x10,
  smrcINSMODE = 0x20,
  smrcOPTIONS = 0x40,
  smrcUSEREDIT = 0x80,
};
