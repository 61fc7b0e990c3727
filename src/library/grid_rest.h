#pragma once

#include <QString>

class QWidget;

namespace widgets {
class data_grid;
}

namespace library {

// What the progress window of a long list's rest says, and what is said when it was stopped.
inline const QString grid_rest_progress = QStringLiteral(" خواندن بقيه رديف هاي فهرست ");
inline const QString grid_rest_stopped =
    QStringLiteral(" خواندن بقيه رديف ها متوقف گرديد، فهرست كامل نيست و اين عمل انجام نشد ");

enum class rest_outcome { whole, stopped, failed };

// Reads the rows a grid showing the first rows of a longer list has not read yet, before a tool
// that acts on every row (sums, sorting, filters, export, print). The rows come in pieces of a
// few hundred milliseconds each under the progress window (shown once the read lasts), whose
// "انصراف" stops it between two pieces: the rows read so far stay shown, the grid reads no more
// while idle, and it reads on as it is scrolled or when a tool asks again. `failed`: a read of a
// piece failed and its screen has said so.
rest_outcome read_rest(QWidget* parent, widgets::data_grid* grid);

}  // namespace library
