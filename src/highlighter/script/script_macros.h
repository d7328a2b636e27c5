#pragma once
// The macros every highlighter script starts with: option bits, built-in token procedures,
// font styles, colours, editor commands, virtual keys and character sets, each as the decimal
// text of its value, so that scripts can use the names in expressions.
class TWordStore;

// The predefined macros (built once; each compilation starts from a copy that #define extends).
const TWordStore& PredefinedMacros();
