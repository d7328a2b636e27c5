#pragma once
// The pale yellow note the editing components raise over an editor (the bracket hint, the
// function prompt).
#include <QLabel>

// A hidden, boxed, word-wrapped plain-text label on PARENT: black text on pale yellow
// (0xB4FFFF as a stored colour).
QLabel* NewHintLabel(QWidget* parent);
