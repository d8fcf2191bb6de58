#pragma once

#include <QString>

class QAbstractScrollArea;
class QLabel;

// Minimum sizes for what a window's layouts cannot work out by themselves, so
// that no window can be made so small that it cuts what it shows: lists,
// tables and text areas report a minimum of a few pixels, and a word-wrapped
// label reports one line whatever its width. And names kept whole in wrapped
// text.

// Keeps a list, table, text area or scrolled page at least `lines` lines (a
// table's rows) high and `characters` characters of its font wide, besides its
// frame, header and scroll bar.
void keepLinesVisible(QAbstractScrollArea *area, int lines, int characters);

// Keeps a word-wrapped label as high as its text needs at the width it is
// given, and no lower than its minimum height of now, from now on: a narrower
// window grows taller instead of cutting the text. Call it again after
// changing the text.
void keepTextWhole(QLabel *label);

// The text with no line break inside it, for a name or address that a wrapped
// message would otherwise break at a hyphen or slash: "www.blue-" above
// "shoes.example". Give it plain text, before escaping it for rich text.
QString unbreakable(const QString &text);
