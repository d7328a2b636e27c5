#pragma once
// Where the keys go when a menu of the menu bar closes with Escape.
//
// A menu opened by a click closes with Escape and gives the keys straight back to the control
// that had them (the editor). A menu opened by keys (Alt+letter) closes with Escape to the menu
// bar, which keeps the keys with its item drawn highlighted, and a second Escape gives them
// back. A click anywhere outside the bar (its window's title bar included), or its window
// losing the activation, ends that hold too: the keys go where the click put them, else back
// to the control that had them. So no key
// ever goes to a menu bar the user cannot see holding them: typed text would open and choose
// menu items instead of reaching the editor.
class QMenuBar;

// Watches BAR and the menus on it for as long as it lives.
void GiveKeysBackFromMenus(QMenuBar& bar);
