#pragma once
// The order Tab visits a window's controls in.
#include <initializer_list>

class QWidget;

// Tab goes from each control of CHAIN to the next (all in one window).
void SetTabOrder(std::initializer_list<QWidget*> chain);

// CONTROL types Tab (a text area): Ctrl+Tab and Ctrl+Shift+Tab move the focus on from it, to
// the next and the previous control.
void LeaveWithCtrlTab(QWidget& control);

// CONTROL (a drop-down list, which takes Ctrl+Tab's tab character for a search) hands Ctrl+Tab
// and Ctrl+Shift+Tab on to the controls around it, so a page control turns its pages.
void PassCtrlTabOn(QWidget& control);
