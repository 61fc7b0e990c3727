#include "platform/widgets/grid_column.h"

namespace widgets {

Qt::Alignment to_qt(cell_alignment a) {
    switch (a) {
        case cell_alignment::centre:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case cell_alignment::trailing:
            return Qt::AlignTrailing | Qt::AlignVCenter;
        case cell_alignment::leading:
            break;
    }
    return Qt::AlignLeading | Qt::AlignVCenter;
}

QString alignment_word(cell_alignment a) {
    switch (a) {
        case cell_alignment::centre:
            return QStringLiteral("centre");
        case cell_alignment::trailing:
            return QStringLiteral("trailing");
        case cell_alignment::leading:
            break;
    }
    return QStringLiteral("leading");
}

bool alignment_from_word(const QString& w, cell_alignment& out) {
    if (w == QLatin1String("leading"))
        out = cell_alignment::leading;
    else if (w == QLatin1String("centre"))
        out = cell_alignment::centre;
    else if (w == QLatin1String("trailing"))
        out = cell_alignment::trailing;
    else
        return false;
    return true;
}

}  // namespace widgets
