#include "platform/widgets/widgets_style.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"

namespace widgets {

QStringList widgets_style::preferred_families() {
    return {QStringLiteral("Vazirmatn"), QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Naskh Arabic"),
            QStringLiteral("Nazli"), QStringLiteral("DejaVu Sans")};
}

QString widgets_style::default_family() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : preferred_families())
        if (installed.contains(f, Qt::CaseInsensitive)) return f;
    return QApplication::font().family();
}

QFont widgets_style::application_font(int point_size) {
    QFont f(default_family(), point_size);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void widgets_style::apply(QApplication& app) {
    app.setLayoutDirection(Qt::RightToLeft);
    app.setFont(application_font());
}

bool widgets_style::valid_zoom(int zoom) {
    return zoom == 0 || zoom == 12 || zoom == 25 || zoom == 50 || zoom == 75;
}

double widgets_style::factor(int zoom) {
    return (zoom + 100) / 100.0;
}

double widgets_style::combo_column_factor(int zoom) {
    return (zoom + 75) / 100.0;
}

int widgets_style::twips_to_pixels(int twips, const QWidget* w) {
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return int(twips * dpi / 1440.0 + 0.5);
}

void widgets_style::scale_form(QWidget* form, int zoom) {
    if (!form || zoom == 0 || !valid_zoom(zoom)) return;
    const double f = factor(zoom);

    // Children placed by hand move and grow; children in layouts follow their layout. A control
    // kept out of sight, far to the left, stays as far out of sight.
    const int out_of_sight = twips_to_pixels(75000, form);
    const auto left = [&](int x) { return x > -1 ? qRound(x * f) : qRound((x + out_of_sight) * f) - out_of_sight; };
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* w : children) {
        QWidget* parent = w->parentWidget();
        if (w->isWindow() || (parent && parent->layout() && parent->layout()->indexOf(w) >= 0)) continue;
        const QRect g = w->geometry();
        // A combo box keeps the height of its own font; the remarks picture keeps its size.
        const bool keeps_size = w->objectName() == QLatin1String("attach");
        const bool keeps_height = keeps_size || qobject_cast<QComboBox*>(w);
        w->setGeometry(left(g.x()), qRound(g.y() * f), keeps_size ? g.width() : qRound(g.width() * f),
                       keeps_height ? g.height() : qRound(g.height() * f));
    }
    // Fonts keep their designed size here; the screen opener's rules change them by kind.
    for (data_grid* g : form->findChildren<data_grid*>()) {
        g->scale_column_widths(f);
        g->verticalHeader()->setDefaultSectionSize(qRound(g->verticalHeader()->defaultSectionSize() * f));
    }
    for (lookup_combo* c : form->findChildren<lookup_combo*>()) c->scale_columns(combo_column_factor(zoom));
    form->resize(qRound(form->width() * f), qRound(form->height() * f));
}

}  // namespace widgets
