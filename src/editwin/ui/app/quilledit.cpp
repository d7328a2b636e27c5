// quilledit: the stand-alone edit window.
#include "editwin/ui/quilledit_app.h"

int main(int argc, char** argv) { return QuilleditMain(argc, argv); }
