#include "screen_checks.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <cmath>

namespace walk {

namespace {

// The totals under a report grid stand 10 twips wider than their columns, and on a grid of
// two-line rows the second line of them 10 twips up into the first: neighbouring totals share a
// one-pixel seam by design.
bool totals_seam(const QWidget* a, const QWidget* b, const QRect& both) {
    const QWidget* strip = a->parentWidget();
    return strip && strip == b->parentWidget() && strip->objectName().startsWith(QLatin1String("totals")) &&
           qobject_cast<const QLabel*>(a) && qobject_cast<const QLabel*>(b) && (both.width() <= 1 || both.height() <= 1);
}

}  // namespace

namespace {

// Controls whose own children are their inner parts (the edit of a combo, the viewport and
// scroll bars of a grid), never controls of the screen.
bool is_compound(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w);
}

bool is_control(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w)) return false;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QCalendarWidget*>(w);
}

// Whether the widget is a viewport of a scroll area: what lies in it is reached by scrolling.
bool is_scroll_viewport(const QWidget* w) {
    const auto* area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

QRect rect_in(const QWidget* w, const QWidget* content) {
    return QRect(w->mapTo(content, QPoint(0, 0)), w->size());
}

QString size_text(const QRect& r) {
    return QStringLiteral("%1x%2").arg(r.width()).arg(r.height());
}

// The caption as drawn: "&&" shows one ampersand, a single "&" marks the shortcut letter.
QString shown_text(QString t) {
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

QString short_text(const QString& t) {
    QString s = t.simplified();
    return s.size() > 30 ? s.left(30) + QStringLiteral("…") : s;
}

QString plain_of(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument d;
    d.setHtml(text);
    return d.toPlainText();
}

void add(std::vector<finding>& out, const QString& check, const QString& detail) {
    for (const finding& f : out)
        if (f.check == check && f.detail == detail) return;
    out.push_back({check, detail});
}

// Latin texts that are the system's own and are shown as they are: the warehouse's issue-costing
// methods keep their captions as their stored text; a few captions the system itself gives in
// Latin letters (the web-shop choice, the audit grid's serial column, the default folders and
// the remote-support download of the information screen, the item-name builder, the cash desk's
// discount and payment keys, the point-of-sale mark, the file dialogs' type list, the main
// window's export entries and replication tip, the monthly profit's row-count box, which keeps
// its design text); and paths of files and folders.
bool system_latin_text(const QString& text) {
    static const QStringList words = {
        QStringLiteral("FIFO"),          QStringLiteral("LIFO"),         QStringLiteral("Web Service"),
        QStringLiteral("serial"),        QStringLiteral("Layout Report"), QStringLiteral("Layout Print"),
        QStringLiteral("Backup Place"),  QStringLiteral("Export Place"),
        QStringLiteral("Download 'Any Desk' Softtware"), QStringLiteral("Make"),
        QStringLiteral("F3"),            QStringLiteral("F4"),           QStringLiteral("POS"),
        QStringLiteral("All files (*.*)"),
        // The messaging screens: the SMS modem's settings and lists, the e-mail composing panel,
        // its recipient kinds and formats, and the archive grid captioned with its column names.
        QStringLiteral("Mode"), QStringLiteral("Protocol"), QStringLiteral("Parameter"), QStringLiteral("Manufacture"),
        QStringLiteral("Model"), QStringLiteral("IMEI"), QStringLiteral("Network"), QStringLiteral("Serial"),
        QStringLiteral("Infrared"), QStringLiteral("Bluetooth"), QStringLiteral("Usb mode"), QStringLiteral("AT Command"),
        QStringLiteral("Nokia Command"), QStringLiteral("Nokia FBUS"), QStringLiteral("Nokia MBUS"), QStringLiteral("Subject"),
        QStringLiteral("Body"), QStringLiteral("Files attach"), QStringLiteral("SMTP Port"), QStringLiteral("TO"),
        QStringLiteral("CC"), QStringLiteral("BCC"), QStringLiteral("Text"), QStringLiteral("HTML"), QStringLiteral("OUT BOX"),
        QStringLiteral("E_mail"), QStringLiteral("send_request_date"), QStringLiteral("sent_date"),
        QStringLiteral("sent_status"), QStringLiteral("recipients"), QStringLiteral("copy_recipients"),
        QStringLiteral("blind_copy_recipients"), QStringLiteral("subject"), QStringLiteral("body"),
        QStringLiteral("body_format"), QStringLiteral("file_attachments"),
        // The main window's export list and its replication button's tip.
        QStringLiteral("Excel"), QStringLiteral("TIFF"), QStringLiteral("XML"), QStringLiteral("Save Report"),
        QStringLiteral("Load Report"), QStringLiteral("Send To Auto"), QStringLiteral("Replication"),
        QStringLiteral("radif"),
        // The cheque history grid's empty account column, headed with its field's name.
        QStringLiteral("bank"),
        // The invoice's treasury list: its last column is headed with its field's name.
        QStringLiteral("no_sanad"),
        // The unsettled invoices lists show their settled mark under its field's name.
        QStringLiteral("money_ok")};
    const QString t = text.trimmed();
    const bool path = t.startsWith(QLatin1Char('/')) || (t.size() > 2 && t.at(1) == QLatin1Char(':') && t.at(2) == QLatin1Char('\\'));
    return path || words.contains(t);
}

void check_caption(std::vector<finding>& out, const QWidget* w, const QString& what, const QString& text) {
    if (is_latin_caption(text) && !system_latin_text(text))
        add(out, QStringLiteral("caption-latin"),
            QStringLiteral("%1 %2 \"%3\"").arg(control_name(w), what, short_text(text)));
}

void check_label(std::vector<finding>& out, QLabel* l) {
    const QString t = l->text();
    if (t.isEmpty()) return;
    QRect cr = l->contentsRect();
    const int m = l->margin();
    cr.adjust(m, m, -m, -m);
    if (l->indent() > 0) cr.setWidth(cr.width() - l->indent());
    const bool rich =
        l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t));
    QSize need;
    if (rich) {
        QTextDocument d;
        d.setDefaultFont(l->font());
        d.setDocumentMargin(0);
        d.setHtml(t);
        if (l->wordWrap()) d.setTextWidth(cr.width());
        need = QSize(int(std::ceil(d.idealWidth())), int(std::ceil(d.size().height())));
    } else {
        int flags = int(l->alignment()) | Qt::TextShowMnemonic;
        if (l->wordWrap()) flags |= Qt::TextWordWrap;
        need = l->fontMetrics().boundingRect(cr, flags, t).size();
    }
    check_caption(out, l, QStringLiteral("label"), plain_of(t));
    if (need.width() > cr.width())
        add(out, QStringLiteral("text-wide"),
            QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(control_name(l), short_text(plain_of(t))).arg(need.width()).arg(cr.width()));
    if (need.height() > cr.height())
        add(out, QStringLiteral("text-tall"),
            QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(control_name(l), short_text(plain_of(t))).arg(need.height()).arg(cr.height()));
}

void check_button(std::vector<finding>& out, QAbstractButton* b) {
    const QString t = shown_text(b->text());
    const QFontMetrics fm = b->fontMetrics();
    if (t.trimmed().isEmpty()) {
        if (b->icon().isNull() && (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
            add(out, QStringLiteral("caption-empty"), QStringLiteral("%1 has neither text nor picture").arg(control_name(b)));
    } else {
        check_caption(out, b, QStringLiteral("text"), t);
    }
    if (!b->toolTip().isEmpty()) check_caption(out, b, QStringLiteral("tooltip"), plain_of(b->toolTip()));
    if (t.isEmpty()) return;
    QRect cr;
    int text_width = fm.horizontalAdvance(t);
    if (auto* p = qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(p);
        opt.text = p->text();
        opt.icon = p->icon();
        opt.iconSize = p->iconSize();
        if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
        if (p->menu()) opt.features |= QStyleOptionButton::HasMenu;
        if (p->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        cr = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
        if (!p->icon().isNull()) text_width += p->iconSize().width() + 4;
    } else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        cr = b->style()->subElementRect(
            qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
        if (!b->icon().isNull()) text_width += b->iconSize().width() + 4;
    } else if (auto* tb = qobject_cast<QToolButton*>(b)) {
        if (tb->toolButtonStyle() == Qt::ToolButtonIconOnly && !tb->icon().isNull()) return;
        cr = tb->contentsRect();
        if (tb->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tb->icon().isNull())
            text_width += tb->iconSize().width() + 4;
    } else {
        cr = b->contentsRect();
    }
    if (text_width > cr.width())
        add(out, QStringLiteral("text-wide"),
            QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(control_name(b), short_text(t)).arg(text_width).arg(cr.width()));
    if (fm.height() > cr.height())
        add(out, QStringLiteral("text-tall"),
            QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(control_name(b), short_text(t)).arg(fm.height()).arg(cr.height()));
}

// A box is too low when its text line does not fit into the part that shows the text.
void check_box_height(std::vector<finding>& out, QWidget* w) {
    QRect field;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        field = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins tm = e->textMargins();
        field.adjust(tm.left(), tm.top(), -tm.right(), -tm.bottom());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = c->currentText();
        field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        QStyleOptionSpinBox opt;
        opt.initFrom(s);
        opt.frame = s->hasFrame();
        opt.buttonSymbols = s->buttonSymbols();
        opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        field = s->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, s);
    } else {
        return;
    }
    const int need = w->fontMetrics().height();
    if (need > field.height())
        add(out, QStringLiteral("text-tall"),
            QStringLiteral("%1 box shows %2 px of a %3 px text line").arg(control_name(w)).arg(field.height()).arg(need));
}

void check_tabs(std::vector<finding>& out, QTabBar* bar) {
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i)) continue;
        const QString t = shown_text(bar->tabText(i));
        if (t.trimmed().isEmpty() && bar->tabIcon(i).isNull())
            add(out, QStringLiteral("caption-empty"), QStringLiteral("%1 tab %2 has no caption").arg(control_name(bar)).arg(i + 1));
        else
            check_caption(out, bar, QStringLiteral("tab"), t);
        const QRect r = bar->tabRect(i);
        const int need = bar->fontMetrics().horizontalAdvance(t);
        // The tab draws its text inside its own rectangle; an elided or cut caption shows "…".
        if (bar->elideMode() != Qt::ElideNone && need > r.width())
            add(out, QStringLiteral("text-wide"),
                QStringLiteral("%1 tab \"%2\" needs %3 px, has %4").arg(control_name(bar), short_text(t)).arg(need).arg(r.width()));
    }
}

// The exchange screens' header lists show the table's own columns headed by their names, as a
// grid bound to the table shows them.
bool headed_by_field_names(const QAbstractItemView* view) {
    static const QStringList screens = {QStringLiteral("sale_pish_export"), QStringLiteral("sale_pish_import"),
                                        QStringLiteral("kharid_export"), QStringLiteral("kharid_import")};
    for (const QWidget* w = view; w; w = w->parentWidget())
        if (screens.contains(w->objectName())) return true;
    return false;
}

void check_headers(std::vector<finding>& out, QAbstractItemView* view) {
    if (headed_by_field_names(view)) return;
    QHeaderView* h = nullptr;
    if (auto* t = qobject_cast<QTableView*>(view)) h = t->horizontalHeader();
    if (auto* t = qobject_cast<QTreeView*>(view)) h = t->header();
    if (!h || h->isHidden() || !view->model()) return;
    for (int s = 0; s < h->count(); ++s) {
        if (h->isSectionHidden(s) || h->sectionSize(s) == 0) continue;
        const QString t = view->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
        check_caption(out, view, QStringLiteral("column"), t);
    }
}

}  // namespace

bool is_latin_caption(const QString& text) {
    bool latin = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0600 && u <= 0x06FF) || (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF)) return false;
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) latin = true;
    }
    return latin;
}

QString control_name(const QWidget* w) {
    const QString n = w->objectName();
    if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_"))) return n;
    QString caption;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) caption = shown_text(b->text());
    if (auto* l = qobject_cast<const QLabel*>(w)) caption = plain_of(l->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w)) caption = g->title();
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!caption.trimmed().isEmpty()) name += QStringLiteral("«%1»").arg(short_text(caption));
    return name;
}

std::vector<finding> check_fills(QWidget* frame, QWidget* content) {
    std::vector<finding> out;
    const QRect inside = frame->contentsRect();
    const QRect taken(content->mapTo(frame, QPoint(0, 0)), content->size());
    if (taken.width() * 5 < inside.width() * 4 || taken.height() * 5 < inside.height() * 4)
        add(out, QStringLiteral("not-filled"),
            QStringLiteral("maximised window %1, its screen %2").arg(size_text(inside), size_text(taken)));
    return out;
}

std::vector<finding> check_toolbar(QToolBar* bar, QWidget* window) {
    std::vector<finding> out;
    const auto* ext = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    const bool waiting = ext && ext->isVisible() && !ext->isChecked();
    const QRect shown(bar->mapTo(window, QPoint(0, 0)), bar->size());
    QStringList cut, hidden;
    for (QAction* a : bar->actions()) {
        QWidget* w = bar->widgetForAction(a);
        if (!w || !a->isVisible()) continue;
        if (w->isVisible()) {
            const QRect box(w->mapTo(window, QPoint(0, 0)), w->size());
            if (!shown.contains(box) || !window->rect().contains(box))
                cut << QStringLiteral("%1 at %2,%3").arg(control_name(w)).arg(box.x()).arg(box.y());
        } else if (!waiting) {
            hidden << control_name(w);
        }
    }
    if (!cut.isEmpty())
        add(out, QStringLiteral("toolbar-unreachable"),
            QStringLiteral("cut by the toolbar (%1) or the window (%2): %3")
                .arg(size_text(shown), size_text(window->rect()), cut.join(QStringLiteral(", "))));
    if (!hidden.isEmpty())
        add(out, QStringLiteral("toolbar-unreachable"),
            QStringLiteral("hidden with no extension to open: %1").arg(hidden.join(QStringLiteral(", "))));
    return out;
}

std::vector<finding> check_screen(QWidget* frame, QWidget* content, const QRect& work_area) {
    std::vector<finding> out;
    const QRect on_screen(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    if (!work_area.contains(on_screen))
        add(out, QStringLiteral("outside"),
            QStringLiteral("window %1 at %2,%3 reaches past the work area %4 at %5,%6")
                .arg(size_text(on_screen))
                .arg(on_screen.x())
                .arg(on_screen.y())
                .arg(size_text(work_area))
                .arg(work_area.x())
                .arg(work_area.y()));
    // A child window narrower or lower than its screen's least size shows the screen cut at its
    // edges (labels at the right edge lose the start of their text).
    if (frame != content && content->parentWidget() == frame) {
        const QRect inside = frame->contentsRect();
        const QRect taken(content->mapTo(frame, QPoint(0, 0)), content->size());
        if (!inside.contains(taken))
            add(out, QStringLiteral("cut"),
                QStringLiteral("the screen (%1) is cut by its window (%2)").arg(size_text(taken), size_text(inside)));
    }
    const QString title = content->windowTitle().trimmed();
    // The message and question dialogs leave their caption blank on purpose (the program marks
    // them so; the walk driver stands outside the program's libraries and reads the mark by name).
    const char* const blank_caption = "caption left blank";
    if (title.isEmpty() && !content->window()->property(blank_caption).toBool() &&
        !content->property(blank_caption).toBool())
        add(out, QStringLiteral("caption-empty"), QStringLiteral("window title is empty"));
    else if (is_latin_caption(title))
        add(out, QStringLiteral("caption-latin"), QStringLiteral("window title \"%1\"").arg(short_text(title)));

    struct placed {
        QWidget* w;
        QRect r;  // visible part in the content's coordinates
    };
    std::vector<placed> controls;
    const auto all = content->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisible() || w->window() != content->window() || w->isWindow()) continue;
        if (!is_control(w)) continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != content; p = p->parentWidget())
            if (is_compound(p) || qobject_cast<QMdiSubWindow*>(p)) inner = true;
        if (inner || w->objectName().startsWith(QLatin1String("qt_"))) continue;

        const QRect r = rect_in(w, content);
        QRect clip = content->rect();
        QString cut_by;
        const QWidget* child = w;
        bool scrolled = false;  // inside a scroll area: what its viewport hides is reached by scrolling
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            // What a scroll area's viewport hides is reached by scrolling, what a splitter hides by
            // moving the splitter.
            if (is_scroll_viewport(p) || qobject_cast<const QSplitter*>(p)) scrolled = true;
            const QRect pr = p == content ? content->rect() : rect_in(p, content);
            if (!scrolled && cut_by.isEmpty() && !pr.contains(rect_in(child, content)) &&
                !rect_in(child, content).isEmpty())
                cut_by = p == content ? QStringLiteral("the window") : control_name(p);
            clip &= pr;
            if (p == content) break;
            child = p;
        }
        if (!cut_by.isEmpty())
            add(out, QStringLiteral("cut"),
                QStringLiteral("%1 (%2 at %3,%4) is cut by %5").arg(control_name(w), size_text(r)).arg(r.x()).arg(r.y()).arg(cut_by));
        const QRect shown = r & clip;
        if (!shown.isEmpty()) controls.push_back({w, shown});

        if (auto* l = qobject_cast<QLabel*>(w)) check_label(out, l);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) check_button(out, b);
        check_box_height(out, w);
        if (auto* t = qobject_cast<QTabBar*>(w)) check_tabs(out, t);
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) check_headers(out, v);
        if (auto* g = qobject_cast<QGroupBox*>(w)) check_caption(out, g, QStringLiteral("title"), g->title());
        // The entries of a list the user only picks from are the program's own words; an
        // editable box may hold typed data (a server's folder) and is left alone.
        if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i) check_caption(out, c, QStringLiteral("entry"), c->itemText(i));
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const placed& a = controls[i];
            const placed& b = controls[j];
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w)) continue;
            const QRect both = a.r & b.r;
            if (both.isEmpty() || totals_seam(a.w, b.w, both)) continue;
            add(out, QStringLiteral("overlap"),
                QStringLiteral("%1 and %2 share %3").arg(control_name(a.w), control_name(b.w), size_text(both)));
        }
    return out;
}

}  // namespace walk
