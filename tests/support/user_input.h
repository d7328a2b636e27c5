#pragma once
// What a user does to a window's widgets in a widget test: typing into a line edit and
// clicking a button, through Qt's own test events.
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <string>

// Replaces the text of EDIT by typing TEXT into it.
inline void TypeInto(QLineEdit* edit, const std::string& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// A left click in the middle of BUTTON.
inline void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
