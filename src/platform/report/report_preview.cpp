/*
 * Shows a rendered report one page at a time in a window and sends its pages to a printer or an
 * export file. Buttons, keys, zoom changes and set_document go through show_page, which limits the
 * index, hands the page to the page_view and refreshes the label and buttons. The page_view keeps
 * a bare pointer into doc_.pages, so a change of doc_ must be followed by show_page before the
 * next paint. Export picks its format by the extension the chosen path ends with.
 */
#include "platform/report/report_preview.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/page_painter.h"
#include "platform/report/paper_sizes.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_printing.h"

namespace report {

// Draws one page at the preview's zoom (100% = the paper at the screen's logical resolution).
class page_view : public QWidget {
public:
    explicit page_view(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("page_view")); }
    // Hides QWidget::show() for callers that hold a page_view. The page is not copied and must
    // outlive its display; null gives an empty A4 sheet. The widget is the scaled paper plus 2
    // pixels, one on each side for the grey frame: at 96 dpi and 100%, 11906 twips / 15 = 794
    // pixels, so it is 796 wide.
    void show(const report_page* page, int zoom) {
        page_ = page;
        zoom_ = zoom;
        QSizeF s = page ? page->size : QSizeF(11906, 16838);
        setFixedSize((s * scale()).toSize() + QSize(2, 2));
        update();
    }

protected:
    // The sheet and its frame are drawn in pixels first; then the origin moves inside the frame
    // and the painter is scaled, so that paint_page can work in twips. Without a page it stops at
    // the empty sheet.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::gray);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!page_) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(1, 1);
        p.scale(scale(), scale());
        paint_page(p, *page_);
    }

private:
    double scale() const { return logicalDpiX() / twips_per_inch * zoom_ / 100.0; }
    const report_page* page_ = nullptr;
    int zoom_ = 100;
};

report_preview::report_preview(report_document doc, QWidget* parent) : QWidget(parent), doc_(std::move(doc)) {
    setObjectName(doc_.name);
    setWindowTitle(doc_.title.isEmpty() ? doc_.name : doc_.title);
    setLayoutDirection(Qt::RightToLeft);

    auto* bar = new QHBoxLayout;
    // Buttons join the row in the order of these calls; with the right-to-left direction set
    // above, the first one stands at the right end.
    auto button = [&](const QString& name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        bar->addWidget(b);
        return b;
    };
    auto* print = button(QStringLiteral("print"), QStringLiteral("چاپ"), QStringLiteral("چاپ"));
    auto* exporter = button(QStringLiteral("export"), QStringLiteral("ذخيره"), QStringLiteral("ذخيره صفحات در فايل"));
    first_ = button(QStringLiteral("first_page"), QStringLiteral("|<"), QStringLiteral("صفحه اول"));
    prev_ = button(QStringLiteral("previous_page"), QStringLiteral("<"), QStringLiteral("صفحه قبل"));
    page_label_ = new QLabel(this);
    page_label_->setObjectName(QStringLiteral("page_label"));
    bar->addWidget(page_label_);
    next_ = button(QStringLiteral("next_page"), QStringLiteral(">"), QStringLiteral("صفحه بعد"));
    last_ = button(QStringLiteral("last_page"), QStringLiteral(">|"), QStringLiteral("صفحه آخر"));
    zoom_box_ = new QComboBox(this);
    zoom_box_->setObjectName(QStringLiteral("zoom"));
    for (int z : {50, 75, 100, 125, 150, 200}) zoom_box_->addItem(QStringLiteral("%1%").arg(z), z);
    zoom_box_->setCurrentIndex(2);
    bar->addWidget(zoom_box_);
    bar->addStretch();

    view_ = new page_view(this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    box->addLayout(bar);
    box->addWidget(scroll_, 1);

    connect(first_, &QToolButton::clicked, this, [this] { show_page(0); });
    connect(prev_, &QToolButton::clicked, this, [this] { show_page(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { show_page(page_ + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { show_page(page_count() - 1); });
    // activated fires for the user's choice but not for setCurrentIndex, so set_zoom can update
    // the box without being called again.
    connect(zoom_box_, &QComboBox::activated, this, [this](int i) { set_zoom(zoom_box_->itemData(i).toInt()); });
    connect(print, &QToolButton::clicked, this, &report_preview::print_with_dialog);
    connect(exporter, &QToolButton::clicked, this, &report_preview::export_with_dialog);
    resize(window_size(0));
    show_page(0);
}

// user_zoom is a percentage added to the basic size: 0 gives 780 × 524 pixels, 25 gives 975 × 655.
QSize report_preview::window_size(int user_zoom) {
    const double f = 1 + user_zoom / 100.0;
    return QSize(qRound(11700 * f / 15), qRound(7860 * f / 15));  // twips → pixels at 96 dpi
}

void report_preview::set_document(report_document doc) {
    doc_ = std::move(doc);
    setObjectName(doc_.name);
    setWindowTitle(doc_.title.isEmpty() ? doc_.name : doc_.title);
    // Reset before show_page, which compares against page_, so replacing the document emits no
    // page_changed.
    page_ = 0;
    show_page(0);
}

// Brings an index outside the document to the nearest page, so callers can pass page_ - 1 or
// page_count() - 1 unchecked. An empty document is handled apart, because std::clamp would get an
// upper bound of -1 below its lower bound 0. The view is refreshed even when the index stays the
// same, which set_zoom and set_document rely on.
void report_preview::show_page(int index) {
    if (doc_.pages.empty())
        index = 0;
    else
        index = std::clamp(index, 0, page_count() - 1);
    bool changed = index != page_;
    page_ = index;
    view_->show(doc_.pages.empty() ? nullptr : &doc_.pages[size_t(page_)], zoom_);
    update_controls();
    if (changed) emit page_changed(page_);
}

// Limits the zoom to 10..400. A value the box does not offer, such as 110, is still used, and the
// box keeps its former entry.
void report_preview::set_zoom(int percent) {
    zoom_ = std::clamp(percent, 10, 400);
    int i = zoom_box_->findData(zoom_);
    if (i >= 0) zoom_box_->setCurrentIndex(i);
    show_page(page_);
}

void report_preview::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_PageDown:
            show_page(page_ + 1);
            break;
        case Qt::Key_PageUp:
            show_page(page_ - 1);
            break;
        case Qt::Key_Home:
            show_page(0);
            break;
        case Qt::Key_End:
            show_page(page_count() - 1);
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
    }
    e->accept();
}

// The label counts from 1 while page_ counts from 0; an empty document shows "0 / 0" with the four
// navigation buttons disabled.
void report_preview::update_controls() {
    page_label_->setText(QStringLiteral("%1 / %2").arg(doc_.pages.empty() ? 0 : page_ + 1).arg(page_count()));
    first_->setEnabled(page_ > 0);
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < page_count());
    last_->setEnabled(page_ + 1 < page_count());
}

// Cancelling the dialog ends quietly. The catch is needed because Qt's event loop does not support
// exceptions thrown out of a slot.
void report_preview::print_with_dialog() {
    try {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
        QString error;
        if (!print_document(doc_, printer, &error)) QMessageBox::warning(this, windowTitle(), error);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(e.what()));
    }
}

namespace {

QString& shared_export_folder() {
    static QString folder;
    return folder;
}

}  // namespace

// Compares in lower case but returns the name as typed: "Sales.PDF" stays, while "sales.v2" with
// the filter "TIFF (*.tiff)" becomes "sales.v2.tiff". If a filter lists several patterns, the
// first one counts.
QString export_path_with_extension(const QString& chosen, const QString& filter) {
    static const QStringList known = {QStringLiteral(".pdf"), QStringLiteral(".htm"), QStringLiteral(".html"),
                                      QStringLiteral(".txt"), QStringLiteral(".tif"), QStringLiteral(".tiff"),
                                      QStringLiteral(".png")};
    const QString lower = chosen.toLower();
    for (const QString& ext : known)
        if (lower.endsWith(ext)) return chosen;
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return chosen + (m.hasMatch() ? m.captured(1).toLower() : QStringLiteral(".pdf"));
}

// Runs of blanks are then collapsed and the ends trimmed: "A/B: 12" becomes "A B 12". A name made
// of such characters alone comes back empty, so export_with_dialog falls back to the object name.
QString export_file_name(const QString& name) {
    QString out = name;
    static const QRegularExpression bad(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    out.replace(bad, QStringLiteral(" "));
    return out.simplified();
}

void report_preview::set_export_folder(const QString& folder) {
    shared_export_folder() = folder;
}

QString report_preview::export_folder() {
    return shared_export_folder();
}

QString report_preview::export_name() const {
    if (!export_name_.trimmed().isEmpty()) return export_name_;
    if (!doc_.title.trimmed().isEmpty()) return doc_.title;
    return windowTitle();
}

void report_preview::export_with_dialog() {
    try {
        // Preselects PDF; the dialog writes the user's filter back here, and
        // export_path_with_extension reads it.
        QString filter = QStringLiteral("PDF (*.pdf)");
        QString name = export_file_name(export_name());
        if (name.isEmpty()) name = objectName();
        const QString folder = export_folder();
        if (!folder.isEmpty()) QDir().mkpath(folder);
        const QString start = folder.isEmpty() ? name + QStringLiteral(".pdf")
                                               : QDir(folder).filePath(name + QStringLiteral(".pdf"));
        QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("ذخيره صفحات گزارش"), start,
            QStringLiteral("PDF (*.pdf);;HTML (*.htm);;Text (*.txt);;TIFF (*.tiff);;PNG (*.png)"), &filter);
        if (path.isEmpty()) return;
        path = export_path_with_extension(path, filter);
        QString error;
        bool ok = false;
        QString lower = path.toLower();
        if (lower.endsWith(QStringLiteral(".htm")) || lower.endsWith(QStringLiteral(".html")))
            ok = export_html(doc_, path, &error);
        else if (lower.endsWith(QStringLiteral(".txt")))
            ok = export_text(doc_, path, {}, &error);
        else if (lower.endsWith(QStringLiteral(".tif")) || lower.endsWith(QStringLiteral(".tiff")))
            ok = export_tiff(doc_, path, 150, &error);
        else if (lower.endsWith(QStringLiteral(".png")))
            ok = !export_png(doc_, path, 150, &error).isEmpty();
        else
            ok = export_pdf(doc_, path, &error);
        if (!ok) QMessageBox::warning(this, windowTitle(), error);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(e.what()));
    }
}

}  // namespace report
