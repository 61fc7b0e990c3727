#pragma once

#include <QWidget>

#include "shell/chart_data.h"

// A column chart of two columns of a grid, drawn with Qt Charts in a child window.
class chart_window : public QWidget {
    Q_OBJECT
public:
    chart_window(const chart_data& data, const QString& title, QWidget* parent = nullptr);
};
