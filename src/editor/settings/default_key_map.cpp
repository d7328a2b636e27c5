/*
 * Builds, on first use, the single shared key map that settings copy when they reset. All 48
 * command codes get their display names from the string table, then the default bindings are
 * defined in a fixed order.
 */
#include "editor/settings/default_key_map.h"

#include <memory>

#include "editor/settings/command_action.h"
#include "platform/string_table.h"

namespace {
// A second key of 0 makes a single-key binding; a nonzero second key is pressed after the first,
// as in Ctrl+K then I.
void DefineDefaults(TKeyboardActionController& map) {
  struct Binding {
    int code;
    TShortCut first, second;
  };
  const TShortCut ctrlK = scCtrl | 'K', ctrlQ = scCtrl | 'Q';
  // The order of definition is also the order of the first keys in the map.
  const Binding before[] = {
      {caDELPREVWORD, scCtrl | VK_BACK, 0}, {caDELNEXTWORD, scCtrl | VK_DELETE, 0},
      {caLEFT, VK_LEFT, 0},                 {caRIGHT, VK_RIGHT, 0},
      {caLINEHOME, VK_HOME, 0},             {caLINEEND, VK_END, 0},
      {caUP, VK_UP, 0},                     {caDOWN, VK_DOWN, 0},
      {caPAGEUP, VK_PRIOR, 0},              {caPAGEDOWN, VK_NEXT, 0},
      {caWORDLEFT, scCtrl | VK_LEFT, 0},    {caWORDRIGHT, scCtrl | VK_RIGHT, 0},
      {caDOCSTART, scCtrl | VK_HOME, 0},    {caDOCEND, scCtrl | VK_END, 0},
      {caCUT, scCtrl | 'X', 0},             {caCOPY, scCtrl | 'C', 0},
      {caPASTE, scCtrl | 'V', 0},           {caDELETE, VK_DELETE, 0},
      {caBACKSPACE, VK_BACK, 0},            {caBLOCKIND, ctrlK, 'I'},
      {caBLOCKUND, ctrlK, 'U'},             {caINSTOGGLE, VK_INSERT, 0},
  };
  for (const auto& b : before) map.DefineKeyAction(b.first, b.second, b.code);
  // Bookmark codes run on from their first value, so Ctrl+K then 3 gives caSETBOOKMARK0 + 3 (23)
  // and Ctrl+Q then 7 gives caGOTOBOOKMARK0 + 7 (37).
  for (int n = 0; n < 10; ++n) map.DefineKeyAction(ctrlK, static_cast<TShortCut>('0' + n), caSETBOOKMARK0 + n);
  for (int n = 0; n < 10; ++n) map.DefineKeyAction(ctrlQ, static_cast<TShortCut>('0' + n), caGOTOBOOKMARK0 + n);
  const Binding after[] = {
      {caDELETELINE, scCtrl | 'Y', 0},        {caUNDO, scCtrl | 'Z', 0},       {caREDO, scCtrl | scShift | 'Z', 0},
      {caPRINTSEL, ctrlK, 'P'},               {caSCROLLUP, scCtrl | VK_UP, 0}, {caSCROLLDOWN, scCtrl | VK_DOWN, 0},
  };
  for (const auto& b : after) map.DefineKeyAction(b.first, b.second, b.code);
}

TKeyboardActionController* Build() {
  auto* map = new TKeyboardActionController;
  map->Clear();
  for (int code = 0; code < CommandActionCount; ++code)
    map->SetActionCodeName(code, LoadStr(SCommandNames + code));
  DefineDefaults(*map);
  return map;
}
}  // namespace

const TKeyboardActionController& DefaultKeyMap() {
  // A function-local static is built once, even when first calls run concurrently, and is freed at
  // program exit; callers get a read-only map and copy it with Assign.
  static const std::unique_ptr<TKeyboardActionController> map(Build());
  return *map;
}
