#pragma once
// The small widget makers the classification and measuring windows share: a
// named menu item and a sunken, right-aligned readout.
#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <cmath>

#include "astro/Types.h"

namespace qnr::spectroscopy {

inline QAction* Item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

inline QLabel* Readout(QWidget* parent, const char* name, int width) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setFont(QFont(QStringLiteral("Monospace")));
    l->setMinimumWidth(width);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

inline int Round(Extended x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace qnr::spectroscopy
