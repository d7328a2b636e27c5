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
  EM_CANPASTE = 0x0432,  // wParam 0 or 1: whether text is on the clipboard
};

enum : uint32_t {
  SM_SELECTION = 0x0C00,     // lParam: TChRange*
  SM_OPTIONS = 0x0C01,       // lParam: option bits
  SM_REPLACESEL = 0x0C02,    // lParam: const std::string_view* (null: no text)
  SM_UPDATELOCK = 0x0C05,    // lParam: Boolean
  SM_IMPORT = 0x0C06,        // lParam: TStream*
  SM_EXPORT = 0x0C07,        // wParam: export flags; lParam: TStream*
  SM_MODIFIED = 0x0C08,      // lParam: Boolean
  SM_TOPROW = 0x0C09,        // lParam: row
  SM_LEFTCOLUMN = 0x0C0A,    // lParam: column
  SM_FINDTEXT = 0x0C0B,      // wParam: find flags (smf*, below); lParam: const char* (zero-terminated)
  SM_EXPORTBUFFER = 0x0C0D,  // wParam: export flags; lParam: char buffer or null; answers the length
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

// Window, component and further edit-control and private messages of the control on screen.
enum : uint32_t {
  WM_SIZE = 0x0005,         // lParam: client width | height << 16
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_PAINT = 0x000F,
  WM_ERASEBKGND = 0x0014,
  WM_GETDLGCODE = 0x0087,
  WM_HSCROLL = 0x0114,      // wParam: request code | thumb position << 16
  WM_VSCROLL = 0x0115,
  CM_ENABLEDCHANGED = 0xB00C,
  CM_FONTCHANGED = 0xB00D,

  SM_APPLYSETTINGS = 0x0C12,
  SM_SETFORMATS = 0x0C13,   // wParam: null or int32_t[2] (first row, last row); lParam: bytes
  SM_GETFORMATS = 0x0C14,
  SM_TEXTBUFFER = 0x0C18,   // wParam 0: get into TTextStore** lParam; 1: show TTextStore* lParam
};

// WM_GETDLGCODE answers.
enum : intptr_t { DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTCHARS = 0x80 };

// wParam bits of the find message (SM_FINDTEXT).
enum : uintptr_t {
  smfSearchText = 0x08,  // search for the given text; a request without it finds nothing
  smfMatchCase = 0x10,   // without it "a" to "z" match "A" to "Z"
  smfWholeWord = 0x40,   // a hit counts only between non-word characters
};
