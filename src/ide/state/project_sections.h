#pragma once
// The sections of the project file that are lists of their own, beside the project record's
// keys: the form fields with their rules (`[Fields]` and a section per field) and the mails,
// which the wizard, the mail dialog and the form simulation edit in place, and the watch
// expressions (`[Watches]`), which the Watch List window edits. This is their one owner: a
// project load fills them and a save writes them with the record; each part is handed the
// table it reads.
#include "cgi/form/form_field_table.h"
#include "cgi/mail/email_rec.h"
#include "debugger/inspect/watch_list.h"

struct TProjectSections {
  TFormFieldTable fields;
  TMailTable mails;
  // The watch list's items: the expressions the project keeps, and the values the last stop
  // gave them ("$hgqm_swN" answers).
  TWatchList watches{"hgqm_sw", false};
};
