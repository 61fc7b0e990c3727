#pragma once

#include <QWidget>
#include <functional>

#include "shell/chart_data.h"

// A column chart of two columns of a grid, drawn with Qt Charts in a child window.
class chart_window : public QWidget {
    Q_OBJECT
public:
    // `to_workbook` writes the chart's workbook and opens it (the Excel button); none hides it.
    chart_window(const chart_data& data, const QString& title, std::function<void()> to_workbook = {},
                 QWidget* parent = nullptr);
};
