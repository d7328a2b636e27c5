#pragma once
// Message numbers of the editor control: the window and edit-control messages it answers
// and its private messages (0x0C00 .. 0x0C40). Private messages: wParam bit 0 set asks to
// set a value (clear: get it); bit 1 asks for a quiet change.
#include <cstdint>

enum : uint32_t {
  WM_SETREDRAW = 0x000B,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_GETTEXTLENGTH = 0x000E,
  WM_CUT = 0x0300,
  WM_COPY = 0x0301,
  WM_PASTE = 0x0302,
  WM_UNDO = 0x0304,

  EM_GETSEL = 0x00B0,
  EM_SETSEL = 0x00B1,
  EM_LINESCROLL = 0x00B6,
  EM_SCROLLCARET = 0x00B7,
  EM_GETMODIFY = 0x00B8,
  EM_GETLINECOUNT = 0x00BA,
  EM_LINEINDEX = 0x00BB,
  EM_LINELENGTH = 0x00C1,
  EM_REPLACESEL = 0x00C2,  // lParam: const std::string_view* (explicit length: NUL bytes stay)
  EM_GETLINE = 0x00C4,  // lParam: buffer whose first 16-bit word gives its size
  EM_CANUNDO = 0x00C6,
  EM_UNDO = 0x00C7,
  EM_LINEFROMCHAR = 0x00C9,
  EM_EMPTYUNDOBUFFER = 0x00CD,
  EM_GETFIRSTVISIBLELINE = 0x00CE,
  EM_POSFROMCHAR = 0x00D6,
  EM_CHARFROMPOS = 0x00D7,
};

enum : uint32_t {
  SM_SELECTION = 0x0C00,     // lParam: TChRange*
  SM_OPTIONS = 0x0C01,       // lParam: option bits
  SM_REPLACESEL = 0x0C02,    // lParam: const std::string_view* (null: no text)
  SM_UPDATELOCK = 0x0C05,    // lParam: Boolean
  SM_IMPORT = 0x0C06,        // lParam: TStream*
  SM_MODIFIED = 0x0C08,      // lParam: Boolean
  SM_TOPROW = 0x0C09,        // lParam: row
  SM_LEFTCOLUMN = 0x0C0A,    // lParam: column
  SM_FINDTEXT = 0x0C0B,      // wParam: find flags (text_search.h); lParam: const char* (zero-terminated)
  SM_CANREDO = 0x0C0E,
  SM_REDO = 0x0C0F,
  SM_INDENT = 0x0C10,        // wParam: count (0: IndentStep); lParam: bit 0 tabs
  SM_UNDENT = 0x0C11,        // wParam: count (0: IndentStep)
  SM_UNDOSTACK = 0x0C15,     // lParam: TUndoStack* (the document takes it over; null: no log)
  SM_PARSELINE = 0x0C21,     // lParam: TLine*
  SM_IDENT = 0x0C40,
};

// wParam bits of the private messages.
enum : uintptr_t { smSet = 1, smQuiet = 2 };
