#pragma once
// The named line edits, buttons and button rows the exercise and options
// dialogs are built of.
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace qnr::app {

inline QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 32767, const char* hint = nullptr) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    if (hint) e->setToolTip(QString::fromLatin1(hint));
    return e;
}

// Not a default button: Enter in a dialog's field does not press it.
inline QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The buttons at the right of a row, as at a dialog's foot.
inline QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (auto* b : buttons) row->addWidget(b);
    return row;
}

}  // namespace qnr::app
