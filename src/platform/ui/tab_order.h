#pragma once
// The order Tab visits a window's controls in.
#include <initializer_list>

class QWidget;

// Tab goes from each control of CHAIN to the next (all in one window).
void SetTabOrder(std::initializer_list<QWidget*> chain);
