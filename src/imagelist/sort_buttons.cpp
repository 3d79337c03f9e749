/*
 * Makes the two flat arrow sort buttons and places them beside the list's heading.
 * PlaceSortButtons needs both buttons made and the heading already laid out, since it reads the
 * heading's position and height.
 */
#include "imagelist/sort_buttons.h"

#include <QLabel>
#include <QToolButton>

namespace velliro {

namespace {

QToolButton* MakeSortButton(QWidget* parent, const char* name, Qt::ArrowType arrow,
                            const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(21, 21);
  button->setArrowType(arrow);
  button->setAutoRaise(true);
  button->setToolTip(hint);
  return button;
}

}  // namespace

void CreateSortButtons(QWidget* parent, QToolButton*& ascend, QToolButton*& descend) {
  ascend = MakeSortButton(parent, "BtnAscend", Qt::UpArrow, QStringLiteral("升序排序"));
  descend = MakeSortButton(parent, "BtnDescend", Qt::DownArrow, QStringLiteral("降序排序"));
}

void PlaceSortButtons(const QLabel* heading, QToolButton* ascend, QToolButton* descend) {
  // The size hint gives the width of the text itself, so the buttons follow the text even when the
  // label is stretched wider.
  const int text_right = heading->x() + heading->sizeHint().width();
  // Centres the buttons on the heading's height: a heading 25 high at y 10 and a 21-high button
  // give top = 10 + 2 = 12.
  const int top = heading->y() + (heading->height() - ascend->height()) / 2;
  ascend->move(text_right + 13, top);
  descend->move(ascend->x() + 26, top);
}

}  // namespace velliro
