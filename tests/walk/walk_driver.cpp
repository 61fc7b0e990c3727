// The walk: a shared library preloaded into the real program (LD_PRELOAD) that goes through the
// program as a person does. It registers itself as a start-up function of the application
// object, so the program itself stays unchanged; it does nothing unless ZAVLIN_WALK_OUT names
// the folder for its screenshots and findings.
//
// The first run (company, user, login), then every item of the main window's menus and every
// leaf of the base-data launcher trees is opened one after another; each screen that opens is
// photographed (the whole X screen, as a person sees it), checked (screen_checks.h), every tab
// of it visited and checked, a child screen also maximised and checked again, every button of
// the screen that opens something pressed (what it opens visited and closed), and the screen
// closed. Then the zoom factor is changed to each other step through the system-information
// screen and every menu item opened and checked again. Then the clerk's day, and the batch runs
// that ask before they start, each confirmed as a person does: the question awaited, read for a
// while, looked at (the active window, no progress window on the screen, its buttons showing on
// the screenshot) and answered by Enter or a click sent through the X server (xdotool), and the
// result read the same way. Last the exit item ends the program.
//
// Output in ZAVLIN_WALK_OUT: NNN-<screen>.png, findings.txt (screen, check and detail per line,
// tab-separated), report.md (per screen what failed, with its screenshot) and walk.done once the
// exit item was chosen.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <stdexcept>
#include <set>
#include <vector>

#include "screen_checks.h"
#include "walk_task.h"

namespace walk {

pending_wait*& current_wait() {
    static pending_wait* w = nullptr;
    return w;
}

qint64 walk_clock_ms() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t.elapsed();
}

namespace {

// What the walk types on the first run.
const QString company_name = QStringLiteral("شرکت نمونه");
const QString user_name = QStringLiteral("مدير");
const QString user_password = QStringLiteral("1234512345");

// Waits: a window that a click opens appears within this time even on a machine busy with
// other builds; a wait that is met returns at once, so only a stuck walk waits this long.
constexpr int open_ms = 120000;
// How long a tab switch is waited for: a tab control switches at once.
constexpr int tab_ms = 3000;
constexpr int close_ms = 60000;

struct screen_record {
    int number;
    QString screen;
    QString via;
    QString shot;
    std::vector<finding> findings;
    QStringList notes;
};

class walker {
public:
    explicit walker(const QString& out) : out_(out) { QDir().mkpath(out_); }

    task run();
    void finish_report();

    std::deque<screen_record> records;

private:
    // --- windows
    static bool is_message(const QWidget* w) {
        return qobject_cast<const QMessageBox*>(w) || w->inherits("msg_box") || w->inherits("msg_yesno") ||
               w->inherits("wait_notice");
    }
    // The key a person closes a message with: Esc for a notice (it has no button), Enter for the
    // others (their focused or default button).
    static QString closing_key(const QWidget* m) {
        return m && m->inherits("wait_notice") ? QStringLiteral("Escape") : QStringLiteral("Return");
    }
    static QWidget* visible_modal() {
        QWidget* m = QApplication::activeModalWidget();
        return m && m->isVisible() ? m : nullptr;
    }
    // The visible windows of their own besides the main window (dialogs, messages, previews),
    // without drop-down lists, menus and tool tips.
    static std::vector<QWidget*> top_dialogs() {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || qobject_cast<QMainWindow*>(w) || qobject_cast<QMenu*>(w)) continue;
            const Qt::WindowType type = w->windowType();
            if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) continue;
            if (w->inherits("QComboBoxPrivateContainer") || w->inherits("QTipLabel")) continue;
            out.push_back(w);
        }
        return out;
    }
    static QWidget* find_dialog(const QString& name) {
        for (QWidget* w : top_dialogs())
            if (w->objectName() == name) return w;
        return nullptr;
    }
    static QWidget* find_message() {
        for (QWidget* w : top_dialogs())
            if (is_message(w)) return w;
        return nullptr;
    }
    static QString message_text(QWidget* m) {
        if (auto* b = qobject_cast<QMessageBox*>(m)) return b->text();
        QStringList label_texts;
        for (QLabel* l : m->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().trimmed().isEmpty()) label_texts << l->text();
        return label_texts.join(QLatin1Char(' '));
    }
    static QString one_line(const QString& t) {
        QString s = t;
        s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s.simplified();
    }

    // The launchers: screens whose tree opens the base-data editors or the report screens.
    static bool is_launcher(const QString& name) {
        return name == QLatin1String("sale_base") || name == QLatin1String("kharid_base") || name == QLatin1String("file_base") ||
               name == QLatin1String("sale_report") || name == QLatin1String("kharid_report");
    }

    // --- actions: each runs from its own event, so that a modal dialog it opens never blocks the walk
    static void post(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }
    static void click(QAbstractButton* b) {
        QPointer<QAbstractButton> p(b);
        post([p] {
            if (p) p->click();
        });
    }
    static void click_at(QWidget* w, const QPoint& at) {
        QPointer<QWidget> p(w);
        post([p, at] {
            if (!p) return;
            QMouseEvent press(QEvent::MouseButtonPress, at, p->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(p, &press);
            if (!p) return;
            QMouseEvent release(QEvent::MouseButtonRelease, at, p->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(p, &release);
        });
    }
    // Picks an entry of a drop-down as a person does: the entry becomes current and is activated.
    static void choose(QComboBox* box, const QString& text) {
        const int at = box->findText(text);
        if (at < 0) return;
        box->setCurrentIndex(at);
        emit box->activated(at);
    }
    // The item of a tree found by the captions on its path from the top.
    static QTreeWidgetItem* tree_item_at(QTreeWidget* tree, const QStringList& path) {
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < tree->topLevelItemCount() && !item && !path.isEmpty(); ++i)
            if (tree->topLevelItem(i)->text(0) == path.first()) item = tree->topLevelItem(i);
        for (int k = 1; item && k < path.size(); ++k) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < item->childCount() && !next; ++i)
                if (item->child(i)->text(0) == path[k]) next = item->child(i);
            item = next;
        }
        return item;
    }
    template <class T>
    static T* child(QWidget* in, const QString& name) {
        return in ? in->findChild<T*>(name) : nullptr;
    }
    // A confirmation's accepting button, or a message's closing one.
    static QAbstractButton* answer_button(QWidget* m, bool yes) {
        if (auto* b = qobject_cast<QMessageBox*>(m)) {
            for (QAbstractButton* x : b->buttons()) {
                const auto role = b->buttonRole(x);
                if (yes && (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole)) return x;
                if (!yes && (role == QMessageBox::NoRole || role == QMessageBox::RejectRole)) return x;
            }
            return b->buttons().size() == 1 ? b->buttons().first() : nullptr;
        }
        if (m->inherits("msg_yesno")) return child<QAbstractButton>(m, yes ? QStringLiteral("ok") : QStringLiteral("anseraf"));
        if (m->inherits("msg_box")) return child<QAbstractButton>(m, QStringLiteral("ansaraf"));
        return nullptr;
    }

    // --- what is recorded
    screen_record& record(const QString& screen, const QString& via) {
        records.push_back({int(records.size()) + 1, screen, pass_.isEmpty() ? via : pass_ + QStringLiteral(", ") + via,
                           QString(), {}, {}});
        return records.back();
    }
    QString shoot(const screen_record& r, const QString& suffix = QString()) {
        QScreen* s = QGuiApplication::primaryScreen();
        const QString file = QStringLiteral("%1-%2%3.png").arg(r.number, 3, 10, QLatin1Char('0')).arg(r.screen, suffix);
        if (s) s->grabWindow(0).save(QDir(out_).filePath(file));
        return file;
    }
    void look_over(screen_record& r, QWidget* frame, QWidget* content, const QRect& area, const QString& where = QString()) {
        for (finding f : check_screen(frame, content, area)) {
            if (!where.isEmpty()) f.detail = where + QStringLiteral(": ") + f.detail;
            if (!pass_.isEmpty()) f.detail = pass_ + QStringLiteral(": ") + f.detail;
            bool seen = false;
            for (const finding& g : r.findings) seen = seen || (g.check == f.check && g.detail == f.detail);
            if (!seen) r.findings.push_back(f);
        }
    }
    static QRect screen_area(QWidget* w) {
        QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        return s->availableGeometry();
    }
    static QRect mdi_area_rect(QMdiArea* mdi) {
        QWidget* v = mdi->viewport();
        return QRect(v->mapToGlobal(QPoint(0, 0)), v->size());
    }
    void fault(const QString& screen, const QString& check, const QString& detail) {
        screen_record& r = record(screen, QStringLiteral("walk"));
        r.shot = shoot(r);
        r.findings.push_back({check, detail});
    }

    // The day the main window's status bar shows ("1405/10/07"), empty before the login.
    QString shown_date() const {
        static const QRegularExpression day(QStringLiteral("^1[34]\\d\\d/\\d\\d/\\d\\d$"));
        if (!main_) return QString();
        for (QLabel* l : main_->findChildren<QLabel*>())
            if (day.match(l->text().trimmed()).hasMatch()) return l->text().trimmed();
        for (QLineEdit* e : main_->findChildren<QLineEdit*>())
            if (day.match(e->text().trimmed()).hasMatch()) return e->text().trimmed();
        return QString();
    }

    // --- steps
    task ready_to_draw(QWidget* w);
    task answer_messages(QString screen, bool expected, bool yes = false, bool counted = true);
    task visit(QWidget* frame, QWidget* content, QString name, QString via, QRect area);
    task visit_tabs(screen_record& r, QWidget* frame, QWidget* content, QRect area);
    task start_invoice(screen_record& r, QWidget* frame, QWidget* content, QRect area);
    task exercise_record(screen_record& r, QWidget* frame, QWidget* content, QRect area);
    task exercise_document(screen_record& r, QWidget* frame, QWidget* content, QRect area);
    // Cells of the first line of a grid typed as a clerk types them: each cell found by one of
    // its captions, typed key by key and left with Tab. Cells whose column the grid lacks are
    // skipped and named in `missing`; false when a cell opened no editor.
    task type_cells(QString screen, QPointer<QTableView> grid, std::vector<std::pair<QStringList, QString>> cells,
                    std::shared_ptr<QStringList> missing, std::shared_ptr<bool> typed);
    // Presses save, answers what comes up (questions with yes) and returns the texts shown.
    task save_and_read(QString screen, QWidget* content, std::shared_ptr<QStringList> said);
    // The document rounds: screens walked, saved, reopened and deleted.
    struct document_counts {
        QStringList walked, saved, reopened, deleted;
    } documents_;
    task press_and_answer(screen_record& r, QWidget* content, QString button, bool yes);
    // Screens that are built: their menu items must open them, not the stand-in window. Screen
    // names compare without regard to letter case, as the screen registry compares them. The
    // described reports are named by the program itself (its "described_reports" property).
    static bool is_built(const QString& name) {
        static const std::set<QString> lower = [] {
            std::set<QString> out;
            for (const QString& n : built_screens()) out.insert(n.toLower());
            for (const QString& n : qApp->property("described_reports").toStringList()) out.insert(n.toLower());
            return out;
        }();
        return lower.count(name.toLower()) > 0;
    }
    static const std::set<QString>& built_screens() {
        static const std::set<QString> names{QStringLiteral("sale_sanad"), QStringLiteral("kharid_sanad"),
                                             QStringLiteral("kharid_return_old"), QStringLiteral("kharid_sanad_pish"),
                                             QStringLiteral("sale_price"),
                                             QStringLiteral("sale_takhfif"), QStringLiteral("sale_price_adding"),
                                             QStringLiteral("sale_atabar"), QStringLiteral("sale_atabar_set"),
                                             QStringLiteral("sale_MAVAD"), QStringLiteral("sale_price_add"),
                                             QStringLiteral("sale_add_menus"), QStringLiteral("sale_atabar_control"),
                                             QStringLiteral("sale_pos"), QStringLiteral("sale_request"),
                                             QStringLiteral("sale_sanad_move"),
                                             QStringLiteral("sale_unfinal"), QStringLiteral("sale_unfinal_number"),
                                             QStringLiteral("sale_porsant_factor"), QStringLiteral("sale_porsant_return"),
                                             QStringLiteral("sale_porsant_center"), QStringLiteral("sale_porsant_person"),
                                             QStringLiteral("sale_porsant_calc"), QStringLiteral("sale_porsant_matrix"),
                                             QStringLiteral("sale_bojeh"), QStringLiteral("sale_bojeh_part"),
                                             QStringLiteral("sale_bazar"), QStringLiteral("sale_porsant"),
                                             QStringLiteral("nagad_sanad_res_nagad"), QStringLiteral("nagad_sanad_pay_nagad"),
                                             QStringLiteral("nagad_sanad_res_check"), QStringLiteral("nagad_sanad_pay_check"),
                                             QStringLiteral("hasab_sanad_view"), QStringLiteral("hasab_dashbord"),
                                             QStringLiteral("hasab_gharar"),
                                             QStringLiteral("sale_turn_part"), QStringLiteral("kharid_turn_part"),
                                             QStringLiteral("sale_cardex_part"), QStringLiteral("kharid_cardex_part"),
                                             QStringLiteral("sale_turn_part_expire"), QStringLiteral("kharid_turn_part_expire"),
                                             QStringLiteral("sale_scale_month"),
                                             QStringLiteral("sale_dish_turn_part"),
                                             QStringLiteral("sale_turn_stock"), QStringLiteral("kharid_turn_stock"),
                                             QStringLiteral("sale_turn_person"), QStringLiteral("kharid_turn_person"),
                                             QStringLiteral("sale_turn_center"), QStringLiteral("kharid_scale_month"),
                                             QStringLiteral("sale_scale_month_center"),
                                             QStringLiteral("sale_scale_month_person"),
                                             QStringLiteral("kharid_dish_turn_part"),
                                             QStringLiteral("sale_pas_request"), QStringLiteral("sale_pas_barg"),
                                             QStringLiteral("sale_pas_doreh"), QStringLiteral("sale_pas_person"),
                                             QStringLiteral("sale_book_pas"), QStringLiteral("sale_book_pas_request"),
                                             QStringLiteral("sale_book_pas_doreh"),
                                             QStringLiteral("payam"), QStringLiteral("messager"),
                                             QStringLiteral("sale_sanad_generate"),
                                             QStringLiteral("sale_sanad_return_generate"), QStringLiteral("sale_hasab_menus"),
                                             QStringLiteral("kharid_sanad_generate"),
                                             QStringLiteral("kharid_sanad_return_generate"),
                                             QStringLiteral("kharid_final"), QStringLiteral("kharid_final_number"),
                                             QStringLiteral("kharid_final_return"), QStringLiteral("kharid_final_final"),
                                             QStringLiteral("kharid_unfinal"), QStringLiteral("kharid_unfinal_number"),
                                             QStringLiteral("kharid_sanad_move"),
                                             QStringLiteral("kharid_sanad_hasab"),
                                             QStringLiteral("kharid_export"), QStringLiteral("kharid_import"),
                                             QStringLiteral("kharid_control_request"),
                                             QStringLiteral("sale_hasab_menus_Pay"),
                                             QStringLiteral("sale_list_price"), QStringLiteral("kharid_list_price"),
                                             QStringLiteral("sale_pay_add_menus"), QStringLiteral("kharid_pay_add_menus"),
                                             QStringLiteral("sms_form"), QStringLiteral("email_form"), QStringLiteral("fax_form"),
                                             QStringLiteral("monshi_rozaneh_in"), QStringLiteral("monshi_rozaneh_out"),
                                             QStringLiteral("monshi_hozor"), QStringLiteral("monshi_gharar"),
                                             QStringLiteral("monshi_caller_id"), QStringLiteral("monshi_tel"),
                                             QStringLiteral("monshi_rozaneh_book"),
                                             QStringLiteral("sale_hasab_atabar"), QStringLiteral("sale_atabar_person"),
                                             QStringLiteral("sale_atabar_person_sale"),
                                             QStringLiteral("sale_porsant_scale_center"),
                                             QStringLiteral("sale_porsant_person_scale"),
                                             QStringLiteral("sale_porsant_person_collection"),
                                             QStringLiteral("sale_bojeh_scale"), QStringLiteral("sale_porsant_two"),
                                             QStringLiteral("sale_control_bazar"), QStringLiteral("sale_bazar_paygir"),
                                             QStringLiteral("sale_bazar_daily"), QStringLiteral("sale_bazar_book"),
                                             QStringLiteral("sale_bazar_tahlil"), QStringLiteral("sale_bazar_tahlil_month"),
                                             QStringLiteral("sale_masir"), QStringLiteral("sale_amtiyaz_factor"),
                                             QStringLiteral("sale_amtiyaz_person"), QStringLiteral("sale_amtiyaz_visitor"),
                                             QStringLiteral("sale_sood_factor"), QStringLiteral("sale_sood_person"),
                                             QStringLiteral("sale_sood_agent"), QStringLiteral("sale_sood_part"),
                                             QStringLiteral("sale_sood_ostan"), QStringLiteral("sale_sood_city"),
                                             QStringLiteral("sale_sood_center"), QStringLiteral("sale_sood_month"),
                                             QStringLiteral("sale_ras_factor"), QStringLiteral("kharid_ras_factor"),
                                             QStringLiteral("kharid_hasab_person"),
                                             QStringLiteral("sale_hasab_debit"), QStringLiteral("sale_hasab_sorat"), QStringLiteral("sale_hasab_person"),
                                             QStringLiteral("sale_hasab_debit_dollar"), QStringLiteral("kharid_hasab_credit_dollar"),
                                             QStringLiteral("kharid_hasab_money_ok"), QStringLiteral("kharid_hasab_credit"), QStringLiteral("kharid_hasab_menus"),
                                             QStringLiteral("sale_hasab_factor"), QStringLiteral("sale_hasab_factor_dollar"),
                                             QStringLiteral("sale_hasab_return"), QStringLiteral("sale_hasab_money_ok"),
                                             QStringLiteral("sale_person_gardesh"), QStringLiteral("kharid_person_gardesh"),
                                             QStringLiteral("sale_person_gardesh_tahlil"),
                                             QStringLiteral("kharid_person_gardesh_tahlil"),
                                             QStringLiteral("sale_person_gardesh_tafsili"),
                                             QStringLiteral("kharid_person_gardesh_tafsili"),
                                             QStringLiteral("kharid_bojeh"),
                                             QStringLiteral("sale_center_gardesh"), QStringLiteral("kharid_center_gardesh"),
                                             QStringLiteral("sale_projeh_gardesh"), QStringLiteral("kharid_projeh_gardesh"),
                                             QStringLiteral("sale_center_tahlil"), QStringLiteral("kharid_center_tahlil"),
                                             QStringLiteral("sale_projeh_tahlil"), QStringLiteral("kharid_projeh_tahlil"),
                                             QStringLiteral("sale_gharar_gardesh"), QStringLiteral("kharid_gharar_gardesh"),
                                             QStringLiteral("sale_gharar_tahlil"), QStringLiteral("kharid_gharar_tahlil"),
                                             QStringLiteral("sale_projeh_vigeh")};
        return names;
    }
    task close_screen(QWidget* frame, QWidget* content, QString name, bool touched = false);
    task open_and_visit(std::function<void()> action, QString via, QString origin);
    task visit_maximised(QMdiSubWindow* sub, QWidget* content, QString name, QString via, QRect area);
    task press_buttons(QWidget* content, QString name);
    task set_zoom(int zoom, std::vector<int>* steps = nullptr);
    task walk_launcher(QWidget* launcher, QString name);
    task first_run();
    void load_base_data();
    // The clerk's day: first the base data (a warehouse, the natures, a person, an item and a
    // centre), before the screens are walked, so that their new records find what they must pick;
    // after the walk a purchase, its stock receipt finalised, a sale typed by keyboard, one of the
    // sold items returned, a cash and a cheque receipt, and the figures on screen.
    task day_base_data();
    // The keyboard part of the day: keys and typing sent through the X server only.
    task keyboard_day();
    task key(QString step, QStringList keys);
    task key_until(QString step, QString key, std::function<bool()> reached, int most);
    QWidget* focused_in(const QString& screen) const;
    // Opens each shown extension button of the main window's toolbars, checks the window with the
    // extension open (its toolbar controls among it) and closes it again.
    // With `whole` false only the toolbar controls are checked (a narrowed window cuts others).
    task open_toolbar_extensions(QString via, bool whole);
    // Every control of the main window's toolbars shown inside its toolbar or behind a closed
    // extension button.
    void look_over_toolbars(screen_record& r, const QString& where) {
        if (!main_) return;
        for (QToolBar* bar : main_->findChildren<QToolBar*>()) {
            if (!bar->isVisible()) continue;
            for (finding f : check_toolbar(bar, main_)) {
                if (!where.isEmpty()) f.detail = where + QStringLiteral(": ") + f.detail;
                r.findings.push_back(f);
            }
        }
    }
    task clerk_day();
    task day_await_screen(QMdiArea* mdi, QString screen, QPointer<QWidget>& out);
    task day_open_menu(QString action, QString screen, QPointer<QWidget>& out);
    task day_open_treasury(QString button, QString screen, QPointer<QWidget>& out);
    task day_open_leaf(QString action, QString launcher, QStringList path, QString screen, QPointer<QWidget>& out);
    task day_save(QString step, QWidget* content);
    task day_invoice(QString step, QString action, QString screen, QString number, int quantity, int price);
    // `tick`, when given, names a box ticked before the figures are read.
    task day_figures(QString step, QString action, QStringList path, QString screen, bool calculate,
                     std::vector<std::pair<QString, qint64>> expected, QString tick = QString());
    static QString figure(QWidget* in, const QString& name);
    // `on` false unticks the boxes instead.
    task day_settings(QString step, QString action, QString screen, bool on = true);
    task day_record(QString step, QString action, QString screen, std::function<void(QWidget*)> fill);
    // A document round on a screen opened from the menu, with `boxes` typed besides its own.
    task day_stock(QString step, QWidget* invoice, double expected);
    task day_round(QString action, QString screen, std::vector<std::pair<QString, QString>> boxes);
    std::vector<std::pair<QString, QString>> round_boxes_;
    task day_list(QString step, QString action, QString launcher, QStringList path, QString screen, QString caption,
                  QString text);
    // The batch runs that ask before they start, each confirmed as a person confirms it: a
    // purchase and a sale typed with the settings' automatic finalising off, each finalised by
    // its finalise dialog, the purchase book's stock receipts, the sales book's warehouse slips,
    // a backup and the base-data transfer into the next fiscal year.
    task day_batches();
    // What a person does once a batch is asked for: waits for each of its `questions`, looks at
    // it (the active window, nothing over it, its buttons on the screen), answers yes (by Enter,
    // or a click on its button), and reads the result, which must contain `result`. A progress
    // window may show while the work runs, never over a question or the result.
    task confirm_batch(QString step, int questions, bool by_key, QString result);
    // Looks at a question or message as a person does, after a moment: false, with the step's
    // fault, when it is not the active window or a window covers its buttons on the screen.
    bool look_at(const QString& step, QWidget* m, const QString& what);
    // A batch dialog opened by `button` of `content`, its `ok` pressed with a click through the
    // X server, and the batch confirmed; `prepare` readies the dialog first (a nature picked).
    // day_dialog: the same with one question answered by a click, whatever its result says.
    task day_dialog(QString step, QWidget* content, QString button, QString dialog, QString ok);
    task day_batch_dialog(QString step, QWidget* content, QString button, QString dialog, int questions, bool by_key,
                          QString result, std::function<void(QWidget*)> prepare = {},
                          QString ok_name = QStringLiteral("ok"));
    // A book's report opened from its launcher and calculated, its `button` opening a batch dialog.
    task day_book_run(QString step, QString action, QStringList path, QString screen, QString button, QString dialog,
                        QString result);
    // The company keeps its default settings, so no save issues or finalises anything: the
    // purchase is finalised and the purchase book issues its receipt; the sale is finalised and
    // the sales book issues its slip.
    task day_default_receipt();
    task day_default_issue();
    // Input through the X server, as a person's keyboard and mouse give it: a key reaches the
    // window that holds the keyboard, a click the window on top at the pointer, and a window
    // that a modal one blocks takes neither.
    task x_input(QStringList args);
    // Text typed through the X server into the box with the focus, typed again over itself when
    // the box does not show it whole (a key the X server dropped under load).
    task x_type(QString step, QString text);
    task x_click(QWidget* w);
    // The window a screen lives in (its child window, or itself) and the tabs that hide `w` made current.
    static void bring_to_view(QWidget* w);
    static void fill_header(QWidget* w, const QString& today, const QStringList& lists, const QString& date_box = QString());
    void day_fault(const QString& step, const QString& detail);
    static void type_keys(QWidget* w, const QString& text);
    static void press_key(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier);
    static bool type_into_cell(QTableView* grid, int col, const QString& text);
    QStringList day_messages_;

    QString out_;
    QPointer<QMainWindow> main_;
    std::set<QString> visited_launchers_;
    // The buttons inside the screens are pressed in the first pass only, and not inside what a
    // pressed button opened.
    bool pressing_ = true;
    int depth_ = 0;
    // Child screens are maximised at the default zoom step and the largest one.
    bool maximising_ = true;
    // The pass of the walk ("zoom 50"), put before every finding's detail.
    QString pass_;
};

// What a document round types besides the header's date and lists: header boxes by object name
// and the cells of the first line by caption. A screen not listed takes one line of the walk's
// item: its code, quantity 1 and price 1,000 (a column the screen lacks is skipped).
struct document_entry {
    QString screen;
    std::vector<std::pair<QString, QString>> boxes;
    std::vector<std::pair<QStringList, QString>> cells;
};

std::vector<std::pair<QStringList, QString>> item_line() {
    return {{{QStringLiteral("كد كالا"), QStringLiteral("کد کالا"), QStringLiteral("كد كالاي خدماتي")}, QStringLiteral("101")},
            {{QStringLiteral("تعداد"), QStringLiteral("مقدار")}, QStringLiteral("1")},
            {{QStringLiteral("في"), QStringLiteral("في واحد")}, QStringLiteral("1000")}};
}

document_entry document_entry_of(const QString& screen, const QString& today) {
    // The cheque received goes to the loaded cash box, typed as its list shows it.
    const std::vector<std::pair<QStringList, QString>> cheque{
        {{QStringLiteral("شماره")}, QStringLiteral("445566")},
        {{QStringLiteral("سررسيد")}, QStringLiteral("1405/12/1")},
        {{QStringLiteral("مبلغ")}, QStringLiteral("2000")},
        {{QStringLiteral("وضعيت چك")}, QStringLiteral("چک نزد صندوق")},
        {{QStringLiteral("تاريخ")}, today},
        {{QStringLiteral("نام حساب")}, QStringLiteral("1,,صندوق مرکزي")}};
    static const std::vector<std::pair<QString, QString>> none;
    const std::vector<document_entry> entries{
        // A purchase and a received pro-forma carry the vendor's number.
        {QStringLiteral("kharid_sanad"), {{QStringLiteral("mfactor"), QStringLiteral("701")}}, item_line()},
        {QStringLiteral("kharid_sanad_pish"), {{QStringLiteral("mfactor"), QStringLiteral("702")}}, item_line()},
        {QStringLiteral("nagad_sanad_res_nagad"), {{QStringLiteral("mmoney_res"), QStringLiteral("3000")}}, {}},
        {QStringLiteral("nagad_sanad_pay_nagad"), {{QStringLiteral("mmoney_pay"), QStringLiteral("3000")}}, {}},
        {QStringLiteral("nagad_sanad_res_check"), none, cheque},
        // The cheque paid is typed into the header's boxes.
        {QStringLiteral("nagad_sanad_pay_check"),
         {{QStringLiteral("mmoney_pay"), QStringLiteral("2000")}, {QStringLiteral("mnumber_check"), QStringLiteral("445567")}},
         {}},
        {QStringLiteral("sale_pas_doreh"), none, {{{QStringLiteral("تاريخ خدمات")}, today}}},
        // The sales announcements: a price, and a discount by percent.
        {QStringLiteral("sale_price"), none,
         {{{QStringLiteral("کد کالا")}, QStringLiteral("101")}, {{QStringLiteral("في فروش")}, QStringLiteral("1000")}}},
        {QStringLiteral("sale_takhfif"), none,
         {{{QStringLiteral("کد کالا")}, QStringLiteral("101")}, {{QStringLiteral("درصد تخفيف")}, QStringLiteral("5")}}},
        // The till takes the item by its barcode.
        {QStringLiteral("sale_pos"), none,
         {{{QStringLiteral("باركد")}, QStringLiteral("101101")},
          {{QStringLiteral("قيمت")}, QStringLiteral("1000")},
          {{QStringLiteral("تعداد")}, QStringLiteral("1")}}},
    };
    for (const document_entry& e : entries)
        if (e.screen.compare(screen, Qt::CaseInsensitive) == 0) return e;
    return {screen, none, item_line()};
}

// The entry grid of a document screen: its lines grid, named SSDBGrid1 on every document screen,
// else the first open grid that takes edits.
// An empty look-up list of a screen's header that a clerk picks from: shown, open, with entries,
// not a grid cell's editor, and no account list (an account picked at random is refused where
// none is needed).
bool empty_header_list(QComboBox* c) {
    if (!c->isVisible() || !c->isEnabled() || c->count() == 0 || !c->currentText().trimmed().isEmpty()) return false;
    QWidget* p = c->parentWidget();
    if (p && (p->inherits("QAbstractItemView") ||
              (p->parentWidget() && p->parentWidget()->inherits("QAbstractItemView"))))
        return false;
    const QString name = c->objectName().toLower();
    return !name.contains(QLatin1String("hasab")) && !name.contains(QLatin1String("moein")) &&
           !name.contains(QLatin1String("taf"));
}

QTableView* entry_grid(QWidget* content) {
    QTableView* first = nullptr;
    for (QTableView* t : content->findChildren<QTableView*>()) {
        if (!t->isVisible() || !t->isEnabled() || !t->model() || !(t->editTriggers() != QAbstractItemView::NoEditTriggers))
            continue;
        if (t->objectName().compare(QLatin1String("SSDBGrid1"), Qt::CaseInsensitive) == 0) return t;
        if (!first) first = t;
    }
    return first;
}

int column_of(QTableView* grid, const QStringList& captions) {
    QAbstractItemModel* m = grid ? grid->model() : nullptr;
    for (const QString& caption : captions)
        for (int c = 0; m && c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && m->headerData(c, Qt::Horizontal).toString().trimmed() == caption) return c;
    return -1;
}

task walker::ready_to_draw(QWidget* w) {
    QPointer<QWidget> p(w);
    WALK_AWAIT(until([p] { return !p || (p->window()->windowHandle() && p->window()->windowHandle()->isExposed()); }, open_ms));
    // Two rounds of the event loop let the layouts settle and the window paint.
    int rounds = 0;
    WALK_AWAIT(until([&rounds] { return ++rounds > 2; }, open_ms));
    if (p) p->window()->repaint();
}

// Records and answers every message that is up: an expected one (a save's notice) is only noted,
// an unexpected one is a finding of the screen that showed it.
task walker::answer_messages(QString screen, bool expected, bool yes, bool counted) {
    while (QWidget* m = find_message()) {
        WALK_AWAIT(ready_to_draw(m));
        if (!(m = find_message())) break;
        const QString box = m->objectName().isEmpty() ? QString::fromLatin1(m->metaObject()->className()) : m->objectName();
        screen_record& r = record(box, screen);
        r.shot = shoot(r);
        const QString text = one_line(message_text(m));
        r.notes << QStringLiteral("message: ") + text;
        look_over(r, m, m, screen_area(m));
        if (!counted) {
            // A message the program shows only now and then: what it shows is reported, but the
            // walk's verdict must not depend on chance.
            for (const finding& f : r.findings) r.notes << QStringLiteral("shown by chance, not counted: %1: %2").arg(f.check, f.detail);
            r.findings.clear();
        }
        if (!expected) record(screen, QStringLiteral("walk")).findings.push_back({QStringLiteral("message"), text + QStringLiteral(" [") + r.shot + QStringLiteral("]")});
        QPointer<QWidget> p(m);
        if (QAbstractButton* b = answer_button(m, yes))
            click(b);
        else
            post([p] {
                if (p) p->close();
            });
        WALK_AWAIT_OK(closed, until([p] { return !p || !p->isVisible(); }, close_ms));
        if (!closed) {
            fault(screen, QStringLiteral("stuck"), QStringLiteral("message does not close: ") + text);
            throw std::runtime_error("message does not close");
        }
    }
}

task walker::first_run() {
    // The login: server and fiscal year from SERVER.txt, then password and company.
    WALK_AWAIT(until([] { return find_dialog(QStringLiteral("pass_word")) != nullptr; }, open_ms));
    QWidget* login = find_dialog(QStringLiteral("pass_word"));
    if (!login) {
        fault(QStringLiteral("pass_word"), QStringLiteral("stuck"), QStringLiteral("the login does not appear"));
        throw std::runtime_error("no login");
    }
    WALK_AWAIT(visit(login, login, QStringLiteral("pass_word"), QStringLiteral("start"), screen_area(login)));
    QPointer<QWidget> lp(login);
    // The login starts on the server: the user part takes no typing before the server step.
    if (QWidget* f = login->focusWidget(); !f || f->objectName() != QStringLiteral("ServerName"))
        fault(QStringLiteral("pass_word"), QStringLiteral("focus"),
              QStringLiteral("the login starts in %1, not the server").arg(f ? f->objectName() : QStringLiteral("nothing")));
    if (QWidget* n = child<QWidget>(login, QStringLiteral("user_name")); !n || n->isEnabled())
        fault(QStringLiteral("pass_word"), QStringLiteral("order"), QStringLiteral("the user name takes typing before the server step"));
    // The server step is done once the server and year boxes are closed; the press does no more.
    QPointer<QWidget> server(child<QWidget>(login, QStringLiteral("ServerName")));
    click(child<QAbstractButton>(login, QStringLiteral("ok")));
    WALK_AWAIT(until([server] { return find_message() || find_dialog(QStringLiteral("company")) || (server && !server->isEnabled()); }, open_ms));
    // On an empty store the login first says the password is wrong, then leads to the company
    // screen: that message is expected, any other is a finding.
    auto refused_login = [] {
        QWidget* m = find_message();
        return m && message_text(m).contains(QStringLiteral("رمز عبور صحيح نميباشد"));
    };
    WALK_AWAIT(answer_messages(QStringLiteral("pass_word"), refused_login()));
    if (!find_dialog(QStringLiteral("company"))) {
        if (!server || server->isEnabled()) {
            fault(QStringLiteral("pass_word"), QStringLiteral("stuck"), QStringLiteral("the server step does not open the password box"));
            throw std::runtime_error("server step");
        }
        WALK_AWAIT(visit(login, login, QStringLiteral("pass_word"), QStringLiteral("server step"), screen_area(login)));
        // The next press is the user step: on an empty store it leads to the company screen and
        // the user screen.
        click(child<QAbstractButton>(login, QStringLiteral("ok")));
    }
    for (;;) {
        WALK_AWAIT(until([] { return find_message() || find_dialog(QStringLiteral("company")); }, open_ms));
        if (find_dialog(QStringLiteral("company"))) break;
        if (!find_message()) {
            fault(QStringLiteral("pass_word"), QStringLiteral("stuck"), QStringLiteral("the first run does not open the company screen"));
            throw std::runtime_error("no company screen");
        }
        WALK_AWAIT(answer_messages(QStringLiteral("pass_word"), refused_login()));
    }
    QWidget* company = find_dialog(QStringLiteral("company"));
    WALK_AWAIT(visit(company, company, QStringLiteral("company"), QStringLiteral("first run"), screen_area(company)));
    if (auto* append = child<QAbstractButton>(company, QStringLiteral("m_append")); append && append->isEnabled()) {
        click(append);
        WALK_AWAIT(until([company] { auto* e = child<QLineEdit>(company, QStringLiteral("Mname")); return e && e->isEnabled(); }, open_ms));
    }
    if (auto* name = child<QLineEdit>(company, QStringLiteral("Mname"))) name->setText(company_name);
    click(child<QAbstractButton>(company, QStringLiteral("m_update")));
    WALK_AWAIT(until([] { return find_message() != nullptr; }, open_ms));
    WALK_AWAIT(answer_messages(QStringLiteral("company"), true));
    WALK_AWAIT(close_screen(company, company, QStringLiteral("company")));

    WALK_AWAIT(until([] { return find_message() || find_dialog(QStringLiteral("carbar")); }, open_ms));
    WALK_AWAIT(answer_messages(QStringLiteral("company"), false));
    WALK_AWAIT(until([] { return find_dialog(QStringLiteral("carbar")) != nullptr; }, open_ms));
    QWidget* users = find_dialog(QStringLiteral("carbar"));
    if (!users) {
        fault(QStringLiteral("company"), QStringLiteral("stuck"), QStringLiteral("the first run does not open the user screen"));
        throw std::runtime_error("no user screen");
    }
    WALK_AWAIT(visit(users, users, QStringLiteral("carbar"), QStringLiteral("first run"), screen_area(users)));
    if (auto* append = child<QAbstractButton>(users, QStringLiteral("m_append")); append && append->isEnabled()) {
        click(append);
        WALK_AWAIT(until([users] { auto* e = child<QLineEdit>(users, QStringLiteral("Mpass_word")); return e && e->isEnabled(); }, open_ms));
        WALK_AWAIT(answer_messages(QStringLiteral("carbar"), false));
    }
    if (auto* name = child<QComboBox>(users, QStringLiteral("mname"))) name->setEditText(user_name);
    if (auto* pass = child<QLineEdit>(users, QStringLiteral("Mpass_word"))) pass->setText(user_password);
    if (auto* list = child<QComboBox>(users, QStringLiteral("list_company"))) choose(list, company_name);
    // Every right, so that every menu item and launcher leaf opens.
    if (auto* all = child<QAbstractButton>(users, QStringLiteral("SSCommand1"))) {
        click(all);
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 2; }, open_ms));
        WALK_AWAIT(answer_messages(QStringLiteral("carbar"), true, true));
    }
    click(child<QAbstractButton>(users, QStringLiteral("m_update")));
    WALK_AWAIT(until([] { return find_message() != nullptr; }, open_ms));
    WALK_AWAIT(answer_messages(QStringLiteral("carbar"), true));
    WALK_AWAIT(close_screen(users, users, QStringLiteral("carbar")));

    // Cash boxes, accounts, automation users and letter subjects, loaded into the new company
    // from the walk's workbook with zavlin-tools.
    load_base_data();

    // The login again, now with the new user's name, password and company (unless the first run
    // logged the new user in itself).
    WALK_AWAIT(until([lp] { return find_message() || !lp || !lp->isVisible() || visible_modal() == lp; }, open_ms));
    WALK_AWAIT(answer_messages(QStringLiteral("pass_word"), false));
    if (!lp || !lp->isVisible()) co_return;
    if (auto* n = child<QLineEdit>(lp, QStringLiteral("user_name"))) n->setText(user_name);
    if (auto* p = child<QLineEdit>(lp, QStringLiteral("password"))) p->setText(user_password);
    if (auto* list = child<QComboBox>(lp, QStringLiteral("list_company"))) choose(list, company_name);
    WALK_AWAIT(visit(lp, lp, QStringLiteral("pass_word"), QStringLiteral("login"), screen_area(lp)));
    click(child<QAbstractButton>(lp, QStringLiteral("ok")));
    WALK_AWAIT(until([lp] { return find_message() || !lp || !lp->isVisible(); }, open_ms));
    WALK_AWAIT(answer_messages(QStringLiteral("pass_word"), false));
    if (lp && lp->isVisible()) {
        fault(QStringLiteral("pass_word"), QStringLiteral("stuck"), QStringLiteral("the new user cannot log in"));
        throw std::runtime_error("login refused");
    }
}

void walker::type_keys(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Types `text` into the cell of the first line in column `col` as a clerk does: typing on the cell
// opens its editor with the first key (unless moving on opened it already), the rest is typed
// into the editor and Tab leaves it. False when no editor opened.
bool walker::type_into_cell(QTableView* grid, int col, const QString& text) {
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(grid->model()->index(0, col));
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    const bool already = editor != nullptr;
    if (!already) type_keys(grid, text.left(1));
    editor = grid->indexWidget(grid->currentIndex());
    if (!editor) return false;
    QWidget* target = editor;
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit()) target = combo->lineEdit();
    type_keys(target, already ? text : text.mid(1));
    press_key(target, Qt::Key_Tab);
    return true;
}

void walker::press_key(QWidget* w, int key, Qt::KeyboardModifiers m) {
    QKeyEvent press(QEvent::KeyPress, key, m);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, m);
    QApplication::sendEvent(w, &release);
}

// A step of the clerk's day that went wrong: the walk fails with the step's name.
void walker::day_fault(const QString& step, const QString& detail) {
    screen_record& r = record(QStringLiteral("day"), step);
    r.shot = shoot(r);
    r.findings.push_back({step, detail});
    std::fprintf(stderr, "walk: the clerk's day failed at %s: %s\n", qPrintable(step), qPrintable(detail));
}

// Waits for the named screen (a child window or a dialog) that was just asked for, answers the
// messages on its way and hands it over once it can be drawn.
task walker::day_await_screen(QMdiArea* mdi, QString screen, QPointer<QWidget>& out) {
    auto found = [mdi, screen]() -> QWidget* {
        for (QMdiSubWindow* s : mdi->subWindowList())
            if (s->isVisible() && s->widget() && s->widget()->objectName().compare(screen, Qt::CaseInsensitive) == 0)
                return s->widget();
        for (QWidget* w : top_dialogs())
            if (w->objectName().compare(screen, Qt::CaseInsensitive) == 0) return w;
        return nullptr;
    };
    WALK_AWAIT(until([found] { return found() || find_message(); }, open_ms));
    WALK_AWAIT(answer_messages(screen, false));
    out = found();
    if (out) {
        WALK_AWAIT(ready_to_draw(out));
    }
}

// Opens a child screen from the menu and hands it over.
task walker::day_open_menu(QString action, QString screen, QPointer<QWidget>& out) {
    out = nullptr;
    std::fprintf(stderr, "walk: day opens %s\n", qPrintable(screen));
    QMdiArea* mdi = main_ ? main_->findChild<QMdiArea*>() : nullptr;
    QPointer<QAction> a;
    for (QAction* x : main_->findChildren<QAction*>())
        if (x->objectName() == action) a = x;
    if (!mdi || !a) co_return;
    post([a] {
        if (a) a->trigger();
    });
    WALK_AWAIT(day_await_screen(mdi, screen, out));
}

// Opens a treasury document as the clerk reaches it: no menu item opens one; the sales invoice's
// settlement list (its button `m_pos`) does, by the list's button of the document's kind.
task walker::day_open_treasury(QString button, QString screen, QPointer<QWidget>& out) {
    out = nullptr;
    QPointer<QWidget> sale;
    WALK_AWAIT(day_open_menu(QStringLiteral("menu_sale_sanad"), QStringLiteral("sale_sanad"), sale));
    QMdiArea* mdi = main_ ? main_->findChild<QMdiArea*>() : nullptr;
    QPointer<QAbstractButton> pos(sale ? child<QAbstractButton>(sale, QStringLiteral("m_pos")) : nullptr);
    if (!mdi || !pos) co_return;
    post([pos] {
        if (pos) pos->click();
    });
    QPointer<QWidget> list;
    WALK_AWAIT(day_await_screen(mdi, QStringLiteral("sale_nagad"), list));
    QPointer<QAbstractButton> b(list ? child<QAbstractButton>(list, button) : nullptr);
    if (!b) co_return;
    std::fprintf(stderr, "walk: day opens %s\n", qPrintable(screen));
    post([b] {
        if (b) b->click();
    });
    WALK_AWAIT(day_await_screen(mdi, screen, out));
}

// Opens a launcher from the menu and a screen from its tree.
task walker::day_open_leaf(QString action, QString launcher, QStringList path, QString screen, QPointer<QWidget>& out) {
    out = nullptr;
    QPointer<QWidget> l;
    WALK_AWAIT(day_open_menu(action, launcher, l));
    if (!l) co_return;
    QPointer<QTreeWidget> tree(l->findChild<QTreeWidget*>());
    if (!tree) co_return;
    QTreeWidgetItem* item = tree_item_at(tree, path);
    if (!item) co_return;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    tree->scrollToItem(item);
    WALK_AWAIT(ready_to_draw(tree));
    const QRect r = tree->visualItemRect(item);
    QMdiArea* mdi = main_->findChild<QMdiArea*>();
    post([tree, r] {
        if (!tree) return;
        QWidget* vp = tree->viewport();
        const QPoint at = r.center();
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &release);
    });
    WALK_AWAIT(day_await_screen(mdi, screen, out));
    if (l) {
        WALK_AWAIT(close_screen(l->parentWidget() && qobject_cast<QMdiSubWindow*>(l->parentWidget()) ? l->parentWidget() : l.data(), l, launcher));
    }
}

// Presses the save button and waits for the notice "ذخيره شد"; any other message is the step's
// fault.
task walker::day_save(QString step, QWidget* content) {
    QPointer<QWidget> cp(content);
    QPointer<QAbstractButton> save(child<QAbstractButton>(content, QStringLiteral("m_update")));
    if (!save || !save->isEnabled()) {
        day_fault(step, QStringLiteral("no enabled save button"));
        co_return;
    }
    day_messages_.clear();
    auto returned = std::make_shared<bool>(false);
    post([save, returned] {
        if (save) save->click();
        *returned = true;
    });
    for (;;) {
        WALK_AWAIT_OK(ok, until([returned] { return *returned || find_message(); }, open_ms));
        if (!ok) {
            day_fault(step, QStringLiteral("the save does not come back"));
            throw std::runtime_error("day save");
        }
        if (QWidget* m = find_message()) {
            day_messages_ << one_line(message_text(m));
            WALK_AWAIT(answer_messages(step, true, true));
            continue;
        }
        if (*returned) break;
    }
    WALK_AWAIT(answer_messages(step, true, true));
    bool saved = false;
    for (const QString& m : day_messages_) saved = saved || m.contains(QStringLiteral("ذخيره شد"));
    if (!saved) day_fault(step, QStringLiteral("not saved: ") + day_messages_.join(QStringLiteral(" / ")));
}

task walker::open_toolbar_extensions(QString via, bool whole) {
    if (!main_) co_return;
    for (QToolButton* ext : main_->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        if (!ext->isVisible()) continue;
        QPointer<QToolButton> ep(ext);
        QPointer<QWidget> bar(ext->parentWidget());
        auto shown_buttons = [bar] {
            int n = 0;
            if (bar)
                for (QToolButton* b : bar->findChildren<QToolButton*>())
                    if (b->isVisible()) ++n;
            return n;
        };
        const int before = shown_buttons();
        click(ext);
        // The toolbar opens with an animation: the walk waits until more buttons show.
        WALK_AWAIT_OK(opened, until([ep, shown_buttons, before] { return !ep || shown_buttons() > before; }, open_ms));
        if (!opened) record(QStringLiteral("main_zavlin"), via).notes << QStringLiteral("the toolbar did not open");
        screen_record& r = record(QStringLiteral("main_zavlin"), via);
        WALK_AWAIT(ready_to_draw(main_));
        r.shot = shoot(r);
        if (whole) look_over(r, main_, main_, screen_area(main_), QStringLiteral("toolbar opened"));
        look_over_toolbars(r, QStringLiteral("toolbar opened"));
        if (ep && ep->isChecked()) {
            click(ep);
            // The toolbar closes with an animation too, and a window resized while it runs keeps
            // the rows it had: the walk goes on once the toolbar has kept still for a moment.
            auto still = std::make_shared<std::pair<QRect, qint64>>(QRect(), 0);
            WALK_AWAIT(until(
                [ep, bar, still] {
                    if (!ep || !bar) return true;
                    if (ep->isChecked()) return false;
                    const qint64 now = walk_clock_ms();
                    if (bar->geometry() != still->first) {
                        *still = {bar->geometry(), now};
                        return false;
                    }
                    return now - still->second >= 500;
                },
                close_ms));
        }
    }
}

task walker::day_base_data() {
    // The warehouse.
    QPointer<QWidget> w;
    WALK_AWAIT(day_open_leaf(QStringLiteral("MENU_KHARID_BASE"), QStringLiteral("kharid_base"),
                             {QStringLiteral("اطلاعات پايه"), QStringLiteral("تعريف انبار")}, QStringLiteral("stock_stock"), w));
    if (!w) {
        day_fault(QStringLiteral("warehouse"), QStringLiteral("the warehouse screen does not open"));
        co_return;
    }
    WALK_AWAIT(press_and_answer(record(QStringLiteral("stock_stock"), QStringLiteral("day")), w, QStringLiteral("m_append"), false));
    post([w] {
        if (!w) return;
        if (auto* e = child<QLineEdit>(w, QStringLiteral("Mserial"))) {
            e->setFocus();
            type_keys(e, QStringLiteral("1"));
        }
        if (auto* e = child<QLineEdit>(w, QStringLiteral("Mname"))) {
            e->setFocus();
            type_keys(e, QStringLiteral("انبار مرکزي"));
        }
        if (auto* c = child<QComboBox>(w, QStringLiteral("mcalculate"))) choose(c, QStringLiteral("ميانگين"));
    });
    WALK_AWAIT(ready_to_draw(w));
    WALK_AWAIT(day_save(QStringLiteral("warehouse"), w));
    if (w) {
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w, QStringLiteral("stock_stock"), true));
    }

    // The natures of incoming and outgoing documents: the default list of each, saved.
    WALK_AWAIT(day_open_leaf(QStringLiteral("MENU_KHARID_BASE"), QStringLiteral("kharid_base"),
                             {QStringLiteral("اطلاعات پايه"), QStringLiteral("تعريف ماهيت اسناد انبار")},
                             QStringLiteral("list_in_out"), w));
    if (!w) {
        day_fault(QStringLiteral("natures"), QStringLiteral("the natures list does not open"));
        co_return;
    }
    for (const char* side : {"only_input", "only_output"}) {
        if (auto* box = child<QAbstractButton>(w, QString::fromLatin1(side)); box && !box->isChecked()) {
            click(box);
            WALK_AWAIT(ready_to_draw(w));
        }
        WALK_AWAIT(press_and_answer(record(QStringLiteral("list_in_out"), QStringLiteral("day")), w, QStringLiteral("undo"), true));
        WALK_AWAIT(press_and_answer(record(QStringLiteral("list_in_out"), QStringLiteral("day")), w, QStringLiteral("Command1"), true));
    }
    if (w) {
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w, QStringLiteral("list_in_out"), true));
    }

    // The requesting unit of purchase and goods requests, and a kind of service.
    WALK_AWAIT(day_list(QStringLiteral("requesting unit"), QStringLiteral("MENU_KHARID_BASE"), QStringLiteral("kharid_base"),
                        {QStringLiteral("اطلاعات پايه"), QStringLiteral("واحد درخواست کننده")}, QStringLiteral("list_stock_request"),
                        QStringLiteral("نام واحد"), QStringLiteral("مالي")));
    WALK_AWAIT(day_list(QStringLiteral("service kind"), QStringLiteral("MENU_SALE_BASE"), QStringLiteral("sale_base"),
                        {QStringLiteral("اطلاعات پايه"), QStringLiteral("انواع خدمات")}, QStringLiteral("list_sale_pas_khadamat"),
                        QStringLiteral("انواع خدمات"), QStringLiteral("تعمير")));

    // One person who sells to the company and buys from it.
    WALK_AWAIT(day_record(QStringLiteral("person"), QStringLiteral("menu_file_real"), QStringLiteral("FILE_real"), [](QWidget* w) {
        for (const auto& [name, text] : {std::pair{"mfamily", "نمونه"}, std::pair{"mname", "مشتري"}})
            if (auto* e = child<QLineEdit>(w, QString::fromLatin1(name))) {
                e->setFocus();
                type_keys(e, QString::fromUtf8(text));
            }
    }));

    // The units of measure, which the item's unit is taken from: the item screen's unit button
    // opens their list, which takes the official units and is saved.
    {
        QPointer<QWidget> item;
        WALK_AWAIT(day_open_menu(QStringLiteral("menu_stock_part"), QStringLiteral("stock_part"), item));
        if (!item) {
            day_fault(QStringLiteral("units"), QStringLiteral("the item screen does not open"));
            co_return;
        }
        QPointer<QAbstractButton> open_units(child<QAbstractButton>(item, QStringLiteral("SSCommand1")));
        post([open_units] {
            if (open_units) open_units->click();
        });
        QPointer<QWidget> units;
        WALK_AWAIT(day_await_screen(main_->findChild<QMdiArea*>(), QStringLiteral("list_unit_part"), units));
        if (!units) {
            day_fault(QStringLiteral("units"), QStringLiteral("the unit list does not open"));
            co_return;
        }
        WALK_AWAIT(press_and_answer(record(QStringLiteral("list_unit_part"), QStringLiteral("day")), units, QStringLiteral("calc_amount"), true));
        WALK_AWAIT(press_and_answer(record(QStringLiteral("list_unit_part"), QStringLiteral("day")), units, QStringLiteral("Command1"), true));
        WALK_AWAIT(until([units] { return !units || !units->isVisible() || find_message(); }, close_ms));
        WALK_AWAIT(answer_messages(QStringLiteral("units"), false));
        if (units && units->isVisible()) {
            day_fault(QStringLiteral("units"), QStringLiteral("the unit list stays open after its save"));
            co_return;
        }
        if (item) {
            WALK_AWAIT(close_screen(item->isWindow() || !item->parentWidget() ? item.data() : item->parentWidget(), item, QStringLiteral("stock_part"), true));
        }
    }

    // The item, with its unit typed.
    WALK_AWAIT(day_record(QStringLiteral("item"), QStringLiteral("menu_stock_part"), QStringLiteral("stock_part"), [](QWidget* w) {
        for (const auto& [name, text] :
             {std::pair{"mnumber", "101"}, std::pair{"mname", "کالاي نمونه"}, std::pair{"mbarcode", "101101"}})
            if (auto* e = child<QLineEdit>(w, QString::fromLatin1(name))) {
                e->setFocus();
                e->selectAll();
                type_keys(e, QString::fromUtf8(text));
            }
        if (auto* c = child<QComboBox>(w, QStringLiteral("munit")); c && c->lineEdit()) {
            c->setFocus();
            type_keys(c->lineEdit(), QStringLiteral("عدد"));
        }
    }));

    // A sales centre: its code and name typed into the empty boxes.
    WALK_AWAIT(day_record(QStringLiteral("centre"), QStringLiteral("menu_amkan_centers"), QStringLiteral("center"), [](QWidget* w) {
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || !e->text().trimmed().isEmpty() ||
                !e->inputMask().isEmpty() || qobject_cast<QComboBox*>(e->parentWidget()))
                continue;
            e->setFocus();
            type_keys(e, QStringLiteral("1"));
        }
    }));
}

// Keys pressed through the X server, as a keyboard presses them, each given a moment to take.
task walker::key(QString step, QStringList keys) {
    for (const QString& k : keys) {
        WALK_AWAIT(x_input({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), k}));
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return ++rounds > 2; }, open_ms));
    }
    (void)step;
}

// Presses `key` until `reached` holds, at most `most` times (a control the key cannot reach).
task walker::key_until(QString step, QString k, std::function<bool()> reached, int most) {
    for (int i = 0; i < most && !reached(); ++i) {
        WALK_AWAIT(key(step, {k}));
    }
}

// The control of the named open screen that has the keyboard focus, or nullptr.
QWidget* walker::focused_in(const QString& screen) const {
    QWidget* f = QApplication::focusWidget();
    for (QWidget* p = f; p; p = p->parentWidget())
        if (p->objectName() == screen) return f;
    return nullptr;
}

// A warehouse defined by keyboard alone: the menu bar reached by Alt, the purchase base-data
// launcher opened by arrows and Enter, its warehouse leaf by arrows and Enter, New by Space, the
// code and name typed, the costing method picked from its list by Alt+Down, Down and Enter, the
// save reached by Tab and pressed by Space, its notice closed by Esc, and the screen and the
// launcher closed by Esc. At each step the keyboard must be where a person expects it; a step
// it cannot take is a fault of the day.
task walker::keyboard_day() {
    const QString step = QStringLiteral("keyboard");
    QMdiArea* mdi = main_ ? main_->findChild<QMdiArea*>() : nullptr;
    if (!mdi) co_return;
    auto active = [mdi]() -> QWidget* {
        QMdiSubWindow* s = mdi->activeSubWindow();
        return s ? s->widget() : nullptr;
    };
    auto active_is = [active](const QString& name) {
        QWidget* w = active();
        return w && w->objectName() == name;
    };
    std::fprintf(stderr, "walk: the keyboard part of the day\n");
    {
        screen_record& r = record(QStringLiteral("day"), QStringLiteral("keyboard, start"));
        r.shot = shoot(r);
    }
    // Alt, then Enter opens the first menu; Down walks it to the purchase base data.
    WALK_AWAIT(key(step, {QStringLiteral("alt"), QStringLiteral("Return")}));
    auto menu_at = [](const QString& name) {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m && m->activeAction() && m->activeAction()->objectName() == name;
    };
    if (!qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        day_fault(step, QStringLiteral("Alt and Enter open no menu"));
        co_return;
    }
    WALK_AWAIT(key_until(step, QStringLiteral("Down"), [menu_at] { return menu_at(QStringLiteral("MENU_KHARID_BASE")); }, 20));
    if (!menu_at(QStringLiteral("MENU_KHARID_BASE"))) {
        day_fault(step, QStringLiteral("Down does not reach the purchase base data in its menu"));
        WALK_AWAIT(key(step, {QStringLiteral("Escape"), QStringLiteral("Escape")}));
        co_return;
    }
    WALK_AWAIT(key(step, {QStringLiteral("Return")}));
    WALK_AWAIT_OK(launched, until([active_is] { return active_is(QStringLiteral("kharid_base")); }, open_ms));
    QPointer<QWidget> launcher(active());
    if (!launched || !focused_in(QStringLiteral("kharid_base"))) {
        day_fault(step, QStringLiteral("the launcher opened from the menu is not in front with the focus in it"));
        co_return;
    }
    QPointer<QTreeWidget> tree(launcher->findChild<QTreeWidget*>());
    const QString leaf = QStringLiteral("تعريف انبار");
    WALK_AWAIT(key_until(step, QStringLiteral("Down"),
                         [tree, leaf] { return tree && tree->currentItem() && tree->currentItem()->text(0) == leaf; }, 20));
    WALK_AWAIT(key(step, {QStringLiteral("Return")}));
    WALK_AWAIT_OK(opened, until([active_is] { return active_is(QStringLiteral("stock_stock")); }, open_ms));
    QPointer<QWidget> w(active());
    if (!opened || !w) {
        day_fault(step, QStringLiteral("Enter on the launcher's warehouse leaf opens no screen in front"));
        co_return;
    }
    WALK_AWAIT(ready_to_draw(w));
    {
        screen_record& r = record(QStringLiteral("stock_stock"), QStringLiteral("keyboard, opened"));
        r.shot = shoot(r);
    }
    auto* append = child<QAbstractButton>(w, QStringLiteral("m_append"));
    if (!append || focused_in(QStringLiteral("stock_stock")) != append) {
        day_fault(step, QStringLiteral("the warehouse screen opens without the focus on New"));
        co_return;
    }
    WALK_AWAIT(key(step, {QStringLiteral("space")}));
    auto* code = child<QLineEdit>(w, QStringLiteral("Mserial"));
    if (!code || focused_in(QStringLiteral("stock_stock")) != code) {
        day_fault(step, QStringLiteral("New leaves the focus outside the code box"));
        co_return;
    }
    WALK_AWAIT(x_type(step, QStringLiteral("3")));
    WALK_AWAIT(key(step, {QStringLiteral("Tab")}));
    WALK_AWAIT(x_type(step, QStringLiteral("انبار سوم")));
    WALK_AWAIT(key(step, {QStringLiteral("Tab")}));
    // The costing method from its list; the keyboard stays in the screen when the list closes.
    auto* method = child<QComboBox>(w, QStringLiteral("mcalculate"));
    if (!method || focused_in(QStringLiteral("stock_stock")) != method) {
        day_fault(step, QStringLiteral("Tab from the name does not reach the costing method"));
        co_return;
    }
    WALK_AWAIT(key(step, {QStringLiteral("alt+Down"), QStringLiteral("Down"), QStringLiteral("Return")}));
    if (!w || !focused_in(QStringLiteral("stock_stock")) || method->currentIndex() < 0) {
        day_fault(step, QStringLiteral("picking from the costing method's list by keys loses the keyboard or picks nothing"));
        co_return;
    }
    auto* save = child<QAbstractButton>(w, QStringLiteral("m_update"));
    WALK_AWAIT(key_until(step, QStringLiteral("Tab"), [this, save] { return save && focused_in(QStringLiteral("stock_stock")) == save; }, 30));
    if (!save || focused_in(QStringLiteral("stock_stock")) != save) {
        day_fault(step, QStringLiteral("Tab does not reach the save button"));
        co_return;
    }
    WALK_AWAIT(key(step, {QStringLiteral("space")}));
    WALK_AWAIT_OK(noticed, until([] { return find_message() != nullptr; }, open_ms));
    QPointer<QWidget> m(find_message());
    if (!noticed || !m || !message_text(m).contains(QStringLiteral("ذخيره شد"))) {
        day_fault(step, QStringLiteral("the save by Space says no \"ذخيره شد\"") +
                            (m ? QStringLiteral(": ") + one_line(message_text(m)) : QString()));
        WALK_AWAIT(answer_messages(step, false));
        co_return;
    }
    WALK_AWAIT(ready_to_draw(m));
    look_at(step, m, QStringLiteral("notice"));
    WALK_AWAIT(key(step, {closing_key(m)}));
    WALK_AWAIT_OK(read, until([m] { return !m || !m->isVisible(); }, close_ms));
    if (!read) {
        day_fault(step, QStringLiteral("the save's notice does not close on Esc"));
        WALK_AWAIT(answer_messages(step, true));
    }
    // After the notice the keyboard is back in the screen, on New.
    WALK_AWAIT_OK(back, until([this, append] { return focused_in(QStringLiteral("stock_stock")) == append; }, close_ms));
    if (!back) {
        day_fault(step, QStringLiteral("after the save's notice the focus is not on New"));
        co_return;
    }
    {
        screen_record& r = record(QStringLiteral("stock_stock"), QStringLiteral("keyboard, saved"));
        r.shot = shoot(r);
    }
    // Esc closes the screen, then the launcher.
    WALK_AWAIT(key(step, {QStringLiteral("Escape")}));
    WALK_AWAIT_OK(closed, until([w] { return !w || !w->isVisible(); }, close_ms));
    WALK_AWAIT(answer_messages(step, false));
    if (!closed) day_fault(step, QStringLiteral("Esc does not close the saved warehouse screen"));
    WALK_AWAIT_OK(launcher_front, until([active_is] { return active_is(QStringLiteral("kharid_base")); }, close_ms));
    if (!launcher_front || !focused_in(QStringLiteral("kharid_base")))
        day_fault(step, QStringLiteral("the launcher is not in front with the focus after the screen it opened closed"));
    WALK_AWAIT(key(step, {QStringLiteral("Escape")}));
    WALK_AWAIT_OK(gone, until([launcher] { return !launcher || !launcher->isVisible(); }, close_ms));
    if (!gone) {
        day_fault(step, QStringLiteral("Esc does not close the launcher"));
        if (launcher) {
            WALK_AWAIT(close_screen(launcher->parentWidget(), launcher, QStringLiteral("kharid_base"), false));
        }
    }

    // The customer's request from the sales menu's submenu by arrows and Enter; New by Space puts
    // the keyboard in the request's date, and Shift+Tab reaches the exit button, which closes it.
    WALK_AWAIT(key(step, {QStringLiteral("alt"), QStringLiteral("Return"), QStringLiteral("Left")}));
    WALK_AWAIT(key_until(step, QStringLiteral("Down"), [menu_at] { return menu_at(QStringLiteral("menu_sale_pish")); }, 30));
    if (!menu_at(QStringLiteral("menu_sale_pish"))) {
        day_fault(step, QStringLiteral("Left and Down do not reach the sales menu's pre-invoice submenu"));
        WALK_AWAIT(key(step, {QStringLiteral("Escape"), QStringLiteral("Escape")}));
        co_return;
    }
    WALK_AWAIT(key(step, {QStringLiteral("Return")}));
    WALK_AWAIT(key_until(step, QStringLiteral("Down"), [menu_at] { return menu_at(QStringLiteral("menu_sale_pish2")); }, 10));
    if (!menu_at(QStringLiteral("menu_sale_pish2"))) {
        day_fault(step, QStringLiteral("Enter and Down do not reach the customer's request in its submenu"));
        WALK_AWAIT(key(step, {QStringLiteral("Escape"), QStringLiteral("Escape"), QStringLiteral("Escape")}));
        co_return;
    }
    WALK_AWAIT(key(step, {QStringLiteral("Return")}));
    WALK_AWAIT_OK(request_open, until([active_is] { return active_is(QStringLiteral("sale_request")); }, open_ms));
    QPointer<QWidget> request(active());
    if (!request_open || !request) {
        day_fault(step, QStringLiteral("Enter on the customer's request opens no screen in front"));
        co_return;
    }
    WALK_AWAIT(ready_to_draw(request));
    auto* request_new = child<QAbstractButton>(request, QStringLiteral("m_append"));
    if (!request_new || focused_in(QStringLiteral("sale_request")) != request_new) {
        day_fault(step, QStringLiteral("the customer's request opens without the focus on New"));
        co_return;
    }
    WALK_AWAIT(key(step, {QStringLiteral("space")}));
    auto in_date = [this] {
        QWidget* f = focused_in(QStringLiteral("sale_request"));
        return f && f->objectName() == QLatin1String("MDATE");
    };
    WALK_AWAIT_OK(dated, until(in_date, 5000));
    {
        screen_record& r = record(QStringLiteral("sale_request"), QStringLiteral("keyboard, new"));
        r.shot = shoot(r);
    }
    if (!dated) {
        QWidget* f = focused_in(QStringLiteral("sale_request"));
        day_fault(step, QStringLiteral("New on the customer's request leaves the focus on %1, not in its date")
                            .arg(f ? f->objectName() : QStringLiteral("nothing")));
    }
    auto* request_exit = child<QAbstractButton>(request, QStringLiteral("m_exit"));
    WALK_AWAIT(key_until(step, QStringLiteral("shift+Tab"),
                         [this, request_exit] { return request_exit && focused_in(QStringLiteral("sale_request")) == request_exit; }, 10));
    if (request_exit && focused_in(QStringLiteral("sale_request")) == request_exit) {
        WALK_AWAIT(key(step, {QStringLiteral("space")}));
    } else {
        day_fault(step, QStringLiteral("Shift+Tab does not reach the request's exit button"));
    }
    // The new request typed nothing, yet the frame asks before it drops it: Enter says yes.
    WALK_AWAIT(until([request] { return !request || !request->isVisible() || find_message(); }, close_ms));
    if (QPointer<QWidget> asked = find_message()) {
        WALK_AWAIT(ready_to_draw(asked));
        if (asked) look_at(step, asked, QStringLiteral("question before the request closes"));
        WALK_AWAIT(key(step, {QStringLiteral("Return")}));
    }
    WALK_AWAIT_OK(request_gone, until([request] { return !request || !request->isVisible(); }, close_ms));
    WALK_AWAIT(answer_messages(step, false));
    if (!request_gone && request) {
        day_fault(step, QStringLiteral("the request's exit button does not close it"));
        WALK_AWAIT(close_screen(request->parentWidget(), request, QStringLiteral("sale_request"), true));
    }
}

task walker::clerk_day() {
    QPointer<QWidget> w;
    // The new company keeps its default settings throughout the day.
    WALK_AWAIT(day_invoice(QStringLiteral("purchase"), QStringLiteral("menu_kharid_sanad"), QStringLiteral("kharid_sanad"),
                           QStringLiteral("501"), 10, 1000));
    WALK_AWAIT(day_default_receipt());

    // The purchase's stock receipt, opened from the invoice and finalised.
    QMdiArea* mdi = main_->findChild<QMdiArea*>();
    auto open_child = [mdi](const QString& name) -> QWidget* {
        for (QMdiSubWindow* s : mdi->subWindowList())
            if (s->isVisible() && s->widget() && s->widget()->objectName() == name) return s->widget();
        return nullptr;
    };
    QPointer<QWidget> invoice(open_child(QStringLiteral("kharid_sanad")));
    auto* receipt_box = invoice ? child<QLineEdit>(invoice, QStringLiteral("msanad_stock")) : nullptr;
    if (!receipt_box || receipt_box->text().remove(QLatin1Char(',')).trimmed().toLongLong() == 0) {
        day_fault(QStringLiteral("receipt"), QStringLiteral("the saved purchase names no stock receipt"));
        co_return;
    }
    WALK_AWAIT(press_and_answer(record(QStringLiteral("kharid_sanad"), QStringLiteral("day")), invoice, QStringLiteral("SSCommand2"), true));
    WALK_AWAIT(until([open_child] { return open_child(QStringLiteral("stock_resid_view")) || find_message(); }, open_ms));
    WALK_AWAIT(answer_messages(QStringLiteral("receipt"), false));
    QPointer<QWidget> receipt(open_child(QStringLiteral("stock_resid_view")));
    if (!receipt) {
        day_fault(QStringLiteral("receipt"), QStringLiteral("the invoice's receipt button opens no receipt"));
        co_return;
    }
    WALK_AWAIT(ready_to_draw(receipt));
    day_messages_.clear();
    {
        QPointer<QAbstractButton> fin(child<QAbstractButton>(receipt, QStringLiteral("final")));
        if (!fin || !fin->isEnabled()) {
            day_fault(QStringLiteral("receipt"), QStringLiteral("no enabled finalise button"));
            co_return;
        }
        // By keys, as the keyboard alone finalises it: Tab from the header to the button, Space,
        // and Enter on the question, Esc on the notice.
        const QString step = QStringLiteral("receipt by keys");
        WALK_AWAIT_OK(focused, until([this] { return focused_in(QStringLiteral("stock_resid_view")) != nullptr; }, open_ms));
        if (focused) {
            WALK_AWAIT(key_until(step, QStringLiteral("Tab"),
                                 [this, fin] { return fin && focused_in(QStringLiteral("stock_resid_view")) == fin; }, 30));
        }
        if (!fin || focused_in(QStringLiteral("stock_resid_view")) != fin) {
            day_fault(step, QStringLiteral("Tab does not reach the receipt's finalise button"));
            click(fin);
        } else {
            WALK_AWAIT(key(step, {QStringLiteral("space")}));
        }
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 5; }, open_ms));
        while (QPointer<QWidget> m = find_message()) {
            day_messages_ << one_line(message_text(m));
            WALK_AWAIT(ready_to_draw(m));
            if (!m) continue;
            look_at(step, m, QStringLiteral("the finalise's question or notice"));
            WALK_AWAIT(key(step, {closing_key(m)}));
            WALK_AWAIT_OK(closed, until([m] { return !m || !m->isVisible(); }, close_ms));
            if (!closed) {
                day_fault(step, closing_key(m) + QStringLiteral(" does not answer: ") + day_messages_.last());
                WALK_AWAIT(answer_messages(QStringLiteral("receipt"), true, true));
            }
            rounds = 0;
            WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 5; }, open_ms));
        }
        bool done = false;
        for (const QString& m : day_messages_) done = done || m.contains(QStringLiteral("قطعي نمودن انجام گرديد"));
        if (!done) day_fault(QStringLiteral("receipt"), QStringLiteral("not finalised: ") + day_messages_.join(QStringLiteral(" / ")));
    }
    for (const char* name : {"stock_resid_view", "kharid_sanad"})
        if (QPointer<QWidget> c = open_child(QString::fromLatin1(name))) {
            WALK_AWAIT(close_screen(c->parentWidget(), c, QString::fromLatin1(name), true));
        }

    // With the stock bought: a purchase return of the invoice and a sale, each saved, found again
    // and deleted, before the sales settings finalise what is saved (no menu item opens the till).
    WALK_AWAIT(day_round(QStringLiteral("menu_kharid_return"), QStringLiteral("kharid_return_old"),
                         {{QStringLiteral("mfactor"), QStringLiteral("501")}}));
    WALK_AWAIT(day_round(QStringLiteral("menu_sale_sanad"), QStringLiteral("sale_sanad"), {}));

    // The sale of 4 of the 10 bought, typed by keyboard, and its stock slip.
    WALK_AWAIT(day_invoice(QStringLiteral("sale"), QStringLiteral("menu_sale_sanad"), QStringLiteral("sale_sanad"), QString(), 4, 2000));
    WALK_AWAIT(day_default_issue());

    // The stock of the item on screen, from the sale's own button: 10 bought, 4 sold.
    QPointer<QWidget> sale(open_child(QStringLiteral("sale_sanad")));
    if (!sale) {
        day_fault(QStringLiteral("stock"), QStringLiteral("the sale screen is gone"));
        co_return;
    }
    WALK_AWAIT(day_stock(QStringLiteral("stock"), sale, 6));
    // What the saved sale shows: its number, which the return names, its amount and its final
    // total (the tax the settings add included).
    const QString sale_number = sale ? figure(sale, QStringLiteral("mfactor")) : QString();
    const qint64 sale_amount = sale ? figure(sale, QStringLiteral("sum_amount")).toLongLong() : 0;
    const qint64 sale_final = sale ? figure(sale, QStringLiteral("sum_final")).toLongLong() : 0;
    if (QPointer<QWidget> c = open_child(QStringLiteral("sale_sanad"))) {
        WALK_AWAIT(close_screen(c->parentWidget(), c, QStringLiteral("sale_sanad"), true));
    }
    if (sale_amount != 4 * 2000 || sale_final < sale_amount)
        day_fault(QStringLiteral("sale"),
                  QStringLiteral("4 at 2,000 show an amount of %1 and a final total of %2").arg(sale_amount).arg(sale_final));

    // A return of the sale saved, found again and deleted; then one of the four comes back: the
    // return typed by keyboard as the sale was.
    WALK_AWAIT(day_round(QStringLiteral("menu_sale_return"), QStringLiteral("sale_return_old"),
                         {{QStringLiteral("mfactor"), sale_number}}));
    WALK_AWAIT(day_invoice(QStringLiteral("return"), QStringLiteral("menu_sale_return"), QStringLiteral("sale_return_old"),
                           sale_number, 1, 2000));
    qint64 return_amount = 0, return_final = 0;
    if (QPointer<QWidget> c = open_child(QStringLiteral("sale_return_old"))) {
        return_amount = figure(c, QStringLiteral("sum_amount")).toLongLong();
        return_final = figure(c, QStringLiteral("sum_final")).toLongLong();
        // A saved return stays open: its finalise button finalises the returns up to today.
        WALK_AWAIT(day_dialog(QStringLiteral("return final"), c, QStringLiteral("final"), QStringLiteral("sale_final_return"),
                              QStringLiteral("ok")));
        // The returned goods go back into stock with the return's warehouse receipt: the search
        // lists the returns and its receipt button issues a receipt for each.
        if (c) {
            WALK_AWAIT(press_and_answer(record(QStringLiteral("sale_return_old"), QStringLiteral("day")), c, QStringLiteral("m_calc"), false));
        }
        if (c) {
            WALK_AWAIT(day_dialog(QStringLiteral("return receipt"), c, QStringLiteral("m_resead"), QStringLiteral("sale_sodor_resead"),
                                  QStringLiteral("ok")));
        }
        if (c) {
            WALK_AWAIT(close_screen(c->parentWidget(), c, QStringLiteral("sale_return_old"), true));
        }
    }
    if (return_amount != 2000 || return_final < return_amount)
        day_fault(QStringLiteral("return"),
                  QStringLiteral("1 at 2,000 shows an amount of %1 and a final total of %2").arg(return_amount).arg(return_final));

    // A cash receipt from the buyer into the loaded cash box.
    WALK_AWAIT(day_open_treasury(QStringLiteral("SSDBCommand1"), QStringLiteral("nagad_sanad_res_nagad"), w));
    if (!w) {
        day_fault(QStringLiteral("cash receipt"), QStringLiteral("the cash receipt does not open"));
        co_return;
    }
    WALK_AWAIT(press_and_answer(record(QStringLiteral("nagad_sanad_res_nagad"), QStringLiteral("day")), w, QStringLiteral("m_append"), false));
    {
        const QString today = shown_date();
        post([w, today] {
            if (!w) return;
            fill_header(w, today, {QStringLiteral("person_list"), QStringLiteral("bank_list")}, QStringLiteral("mdate"));
            if (auto* m = child<QLineEdit>(w, QStringLiteral("mmoney_res"))) {
                m->setFocus();
                type_keys(m, QStringLiteral("5000"));
            }
        });
    }
    WALK_AWAIT(ready_to_draw(w));
    WALK_AWAIT(answer_messages(QStringLiteral("cash receipt"), false));
    WALK_AWAIT(day_save(QStringLiteral("cash receipt"), w));
    if (w) {
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w,
                                QStringLiteral("nagad_sanad_res_nagad"), true));
    }

    // A cheque receipt: the buyer, the cash box, and one cheque typed into the grid, its due date
    // into the date mask and written out in full.
    WALK_AWAIT(day_open_treasury(QStringLiteral("SSCommand1"), QStringLiteral("nagad_sanad_res_check"), w));
    if (!w) {
        day_fault(QStringLiteral("cheque receipt"), QStringLiteral("the cheque receipt does not open"));
        co_return;
    }
    WALK_AWAIT(press_and_answer(record(QStringLiteral("nagad_sanad_res_check"), QStringLiteral("day")), w, QStringLiteral("m_append"), false));
    {
        const QString today = shown_date();
        post([w, today] {
            if (!w) return;
            fill_header(w, today, {QStringLiteral("person_list"), QStringLiteral("pos_list"), QStringLiteral("bank_list")}, QStringLiteral("mdate"));
        });
    }
    WALK_AWAIT(ready_to_draw(w));
    WALK_AWAIT(answer_messages(QStringLiteral("cheque receipt"), false));
    {
        QPointer<QTableView> cheques(child<QTableView>(w, QStringLiteral("SSDBGrid1")));
        if (!cheques) {
            day_fault(QStringLiteral("cheque receipt"), QStringLiteral("no cheque grid"));
            co_return;
        }
        if (cheques->model()->rowCount() == 0) {
            WALK_AWAIT(press_and_answer(record(QStringLiteral("nagad_sanad_res_check"), QStringLiteral("day")), w, QStringLiteral("insert_row"), false));
        }
        // The cash box the cheque goes to is typed as its list shows it.
        const QStringList captions{QStringLiteral("شماره"), QStringLiteral("سررسيد"), QStringLiteral("مبلغ"),
                                   QStringLiteral("وضعيت چك"), QStringLiteral("تاريخ"), QStringLiteral("نام حساب")};
        const QStringList cells{QStringLiteral("778899"), QStringLiteral("1405/12/1"), QStringLiteral("2000"),
                                QStringLiteral("چک نزد صندوق"), shown_date(), QStringLiteral("1,,صندوق مرکزي")};
        for (int i = 0; i < captions.size(); ++i) {
            const QString caption = captions[i], text = cells[i];
            auto opened = std::make_shared<bool>(false);
            post([cheques, caption, text, opened] {
                if (!cheques || cheques->model()->rowCount() == 0) return;
                QAbstractItemModel* m = cheques->model();
                int col = -1;
                for (int c = 0; c < m->columnCount() && col < 0; ++c)
                    if (m->headerData(c, Qt::Horizontal).toString().trimmed() == caption) col = c;
                if (col < 0) return;
                *opened = type_into_cell(cheques, col, text);
            });
            int rounds = 0;
            WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 3; }, open_ms));
            WALK_AWAIT(answer_messages(QStringLiteral("cheque receipt"), false));
            if (!*opened) {
                day_fault(QStringLiteral("cheque receipt"), QStringLiteral("typing on the cell \"%1\" opens no editor").arg(caption));
                co_return;
            }
        }
        // The short due date is written out in full in its cell.
        if (cheques) {
            QAbstractItemModel* m = cheques->model();
            QString due;
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString().trimmed() == QStringLiteral("سررسيد")) due = m->index(0, c).data().toString();
            if (due != QStringLiteral("1405/12/01"))
                day_fault(QStringLiteral("cheque receipt"), QStringLiteral("the due date typed 1405/12/1 shows \"%1\"").arg(due));
        }
    }
    WALK_AWAIT(ready_to_draw(w));
    {
        screen_record& r = record(QStringLiteral("nagad_sanad_res_check"), QStringLiteral("day, typed"));
        r.shot = shoot(r);
    }
    WALK_AWAIT(day_save(QStringLiteral("cheque receipt"), w));
    if (w) {
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w,
                                QStringLiteral("nagad_sanad_res_check"), true));
    }

    // The cash and cheque payments are reached from the same list: each opens on its button there
    // and closes on its own exit.
    const std::pair<QString, QString> payments[] = {{QStringLiteral("SSCommand3"), QStringLiteral("nagad_sanad_pay_nagad")},
                                                    {QStringLiteral("SSCommand2"), QStringLiteral("nagad_sanad_pay_check")}};
    for (const auto& [button, screen] : payments) {
        WALK_AWAIT(day_open_treasury(button, screen, w));
        if (!w) {
            day_fault(screen, QStringLiteral("the invoice's treasury list does not open it"));
            continue;
        }
        WALK_AWAIT(ready_to_draw(w));
        WALK_AWAIT(answer_messages(screen, false));
        {
            screen_record& r = record(screen, QStringLiteral("day, from the treasury list"));
            r.shot = shoot(r);
        }
        WALK_AWAIT(press_and_answer(record(screen, QStringLiteral("day")), w, QStringLiteral("m_exit"), false));
        WALK_AWAIT(until([w] { return !w || !w->isVisible(); }, close_ms));
        if (w && w->isVisible()) day_fault(screen, QStringLiteral("its exit leaves it open"));
    }

    // The stock after the return's receipt, from the sale shown again: 10 bought, 4 sold, 1 back.
    WALK_AWAIT(day_open_menu(QStringLiteral("menu_sale_sanad"), QStringLiteral("sale_sanad"), w));
    if (w) {
        WALK_AWAIT(press_and_answer(record(QStringLiteral("sale_sanad"), QStringLiteral("day")), w, QStringLiteral("m_last"), false));
        // The sale shown is final: Tab from its last cell adds no line to it.
        if (QPointer<QTableView> lines = w ? child<QTableView>(w, QStringLiteral("SSDBGrid1")) : nullptr;
            lines && lines->model()->rowCount() > 0) {
            const int before = lines->model()->rowCount();
            post([lines] {
                if (!lines) return;
                const QHeaderView* h = lines->horizontalHeader();
                int last = lines->model()->columnCount() - 1;
                while (last > 0 && lines->isColumnHidden(h->logicalIndex(last))) --last;
                lines->setFocus(Qt::TabFocusReason);
                lines->setCurrentIndex(lines->model()->index(lines->model()->rowCount() - 1, h->logicalIndex(last)));
                press_key(lines, Qt::Key_Tab);
            });
            int rounds = 0;
            WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 3; }, open_ms));
            WALK_AWAIT(answer_messages(QStringLiteral("final sale"), false));
            if (lines && lines->model()->rowCount() != before)
                day_fault(QStringLiteral("final sale"), QStringLiteral("Tab at the last cell of the final sale adds a line"));
        }
        WALK_AWAIT(day_stock(QStringLiteral("stock after the return"), w, 7));
        if (w) {
            WALK_AWAIT(close_screen(w->parentWidget(), w, QStringLiteral("sale_sanad"), true));
        }
    } else {
        day_fault(QStringLiteral("stock after the return"), QStringLiteral("the sale screen does not open"));
    }

    // The figures on screen: the invoice book lists the sale with its amount and final total;
    // the debtors list shows the buyer owing the sale less the return (the receipts are not
    // settled against the invoice, so they do not count there).
    WALK_AWAIT(day_figures(QStringLiteral("book"), QStringLiteral("menu_sale_report"),
                           {QStringLiteral("دفاتر"), QStringLiteral("دفتر فاكتور فروش")}, QStringLiteral("sale_book"), true,
                           {{QStringLiteral("sum_quantity"), 4}, {QStringLiteral("sum_amount"), sale_amount},
                            {QStringLiteral("sum_mandeh"), sale_final}}));
    WALK_AWAIT(day_figures(QStringLiteral("debtors"), QStringLiteral("menu_sale_report"),
                           {QStringLiteral("حسابداري فروش"), QStringLiteral("ليست بدهكاران")}, QStringLiteral("sale_hasab_debit"),
                           false,
                           {{QStringLiteral("sum_factor"), sale_final}, {QStringLiteral("sum_return"), return_final},
                            {QStringLiteral("sum_mandeh"), sale_final - return_final}}));
    // The cardexes of the item: 10 bought; 4 sold, and with its tick for returns 1 returned.
    WALK_AWAIT(day_figures(QStringLiteral("purchase cardex"), QStringLiteral("menu_kharid_report"),
                           {QStringLiteral("دفاتر"), QStringLiteral("كاردكس خريد كالا")}, QStringLiteral("kharid_cardex_part"), false,
                           {{QStringLiteral("sum_quantity"), 10}}));
    WALK_AWAIT(day_figures(QStringLiteral("sales cardex"), QStringLiteral("menu_sale_report"),
                           {QStringLiteral("دفاتر"), QStringLiteral("كاردكس فروش كالا")}, QStringLiteral("sale_cardex_part"), false,
                           {{QStringLiteral("sum_quantity"), 4}}));
    WALK_AWAIT(day_figures(QStringLiteral("sales cardex returns"), QStringLiteral("menu_sale_report"),
                           {QStringLiteral("دفاتر"), QStringLiteral("كاردكس فروش كالا")}, QStringLiteral("sale_cardex_part"), false,
                           {{QStringLiteral("sum_quantity"), 1}}, QStringLiteral("by_pass")));
}

// The stock of the invoice's first item from the invoice's stock button: the central warehouse
// must show `expected` left. The stock screen is closed again.
task walker::day_stock(QString step, QWidget* invoice, double expected) {
    QMdiArea* mdi = main_->findChild<QMdiArea*>();
    auto open_child = [mdi](const QString& name) -> QWidget* {
        for (QMdiSubWindow* s : mdi->subWindowList())
            if (s->isVisible() && s->widget() && s->widget()->objectName() == name) return s->widget();
        return nullptr;
    };
    QPointer<QWidget> sale(invoice);
    if (QPointer<QTableView> lines = sale ? child<QTableView>(sale, QStringLiteral("SSDBGrid1")) : nullptr;
        lines && lines->model()->rowCount() > 0) {
        const int col = column_of(lines, {QStringLiteral("كد كالا")});
        post([lines, col] {
            if (lines && col >= 0) lines->setCurrentIndex(lines->model()->index(0, col));
        });
    }
    WALK_AWAIT(press_and_answer(record(QStringLiteral("sale_sanad"), QStringLiteral("day")), sale, QStringLiteral("inv_stock"), true));
    WALK_AWAIT(until([open_child] { return open_child(QStringLiteral("stock_inv_stock")) || find_message(); }, open_ms));
    WALK_AWAIT(answer_messages(step, false));
    QPointer<QWidget> stock(open_child(QStringLiteral("stock_inv_stock")));
    if (!stock) {
        day_fault(step, QStringLiteral("the stock button opens no stock screen"));
        co_return;
    }
    WALK_AWAIT(ready_to_draw(stock));
    {
        screen_record& r = record(QStringLiteral("stock_inv_stock"), QStringLiteral("day"));
        r.shot = shoot(r);
        QStringList shown;
        bool left = false;
        if (auto* figures = child<QTableView>(stock, QStringLiteral("SSDBGrid2")); figures && figures->model()) {
            QAbstractItemModel* m = figures->model();
            for (int row = 0; row < m->rowCount(); ++row) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c) cells << m->index(row, c).data().toString().trimmed();
                shown << cells.join(QLatin1Char('|'));
                left = left || (cells.contains(QStringLiteral("انبار مرکزي")) && cells.value(0).remove(QLatin1Char(',')).toDouble() == expected);
            }
        }
        r.notes << QStringLiteral("stock shown: ") + shown.join(QStringLiteral(" / "));
        if (!left)
            day_fault(step, QStringLiteral("the central warehouse does not show %1 left: ").arg(expected) + shown.join(QStringLiteral(" / ")));
    }
    if (stock) {
        WALK_AWAIT(close_screen(stock->parentWidget(), stock, QStringLiteral("stock_inv_stock"), true));
    }
}

task walker::x_input(QStringList args) {
    auto run = std::make_shared<QProcess>();
    run->setProcessChannelMode(QProcess::MergedChannels);
    run->start(QStringLiteral("xdotool"), args);
    WALK_AWAIT_OK(ended, until([run] { return run->state() == QProcess::NotRunning; }, close_ms));
    if (!ended || run->exitStatus() != QProcess::NormalExit || run->exitCode() != 0) {
        fault(QStringLiteral("walk"), QStringLiteral("x-input"),
              QStringLiteral("xdotool %1: %2")
                  .arg(args.join(QLatin1Char(' ')), QString::fromUtf8(run->readAll()).trimmed() + run->errorString()));
        if (run->state() != QProcess::NotRunning) run->kill();
        throw std::runtime_error("xdotool");
    }
}

task walker::x_type(QString step, QString text) {
    QPointer<QLineEdit> box(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            WALK_AWAIT(x_input({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a")}));
        }
        WALK_AWAIT(x_input({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}));
        if (!box) co_return;
        WALK_AWAIT_OK(shown, until([box, text] { return !box || box->text().contains(text); }, 3000));
        if (shown) co_return;
    }
    day_fault(step, QStringLiteral("typed \"%1\", the box shows \"%2\"").arg(text, box ? box->text() : QString()));
}

task walker::x_click(QWidget* w) {
    if (!w) co_return;
    const QPoint at = w->mapToGlobal(w->rect().center());
    WALK_AWAIT(x_input({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                        QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}));
}

void walker::bring_to_view(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i) == w || tabs->widget(i)->isAncestorOf(w)) tabs->setCurrentIndex(i);
}

// The share of a widget's pixels that the screen shows as the widget draws itself: near 1 when
// nothing covers it.
double shown_share(QWidget* w, const QImage& screen) {
    const QImage own = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    int same = 0, all = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const QPoint s(at.x() + x, at.y() + y);
            if (!screen.rect().contains(s)) continue;
            ++all;
            const QRgb a = own.pixel(x, y), b = screen.pixel(s);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 24)
                ++same;
        }
    return all == 0 ? 0 : double(same) / all;
}

bool walker::look_at(const QString& step, QWidget* m, const QString& what) {
    screen_record& r =
        record(m->objectName().isEmpty() ? QString::fromLatin1(m->metaObject()->className()) : m->objectName(),
               QStringLiteral("day, ") + step);
    r.shot = shoot(r);
    const QString text = one_line(message_text(m));
    r.notes << what + QStringLiteral(": ") + text;
    bool fine = true;
    if (QWidget* over = find_dialog(QStringLiteral("work_progress"))) {
        day_fault(step, QStringLiteral("a progress window (%1) is on the screen over the %2 \"%3\" [%4]")
                            .arg(over->windowTitle(), what, text, r.shot));
        fine = false;
    }
    if (QApplication::activeWindow() != m) {
        QWidget* active = QApplication::activeWindow();
        day_fault(step, QStringLiteral("the %1 \"%2\" is not the active window (%3 is) [%4]")
                            .arg(what, text, active ? active->objectName() : QStringLiteral("none"), r.shot));
        fine = false;
    }
    QScreen* s = QGuiApplication::primaryScreen();
    const QImage screen = s ? s->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    for (QAbstractButton* b : m->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || qobject_cast<QToolButton*>(b)) continue;
        const double share = shown_share(b, screen);
        r.notes << QStringLiteral("button \"%1\" shown on the screen: %2 %").arg(b->text()).arg(int(share * 100));
        if (share < 0.9) {
            day_fault(step,
                      QStringLiteral("the button \"%1\" of the %2 \"%3\" is covered on the screen (%4 % shown) [%5]")
                          .arg(b->text(), what, text)
                          .arg(int(share * 100))
                          .arg(r.shot));
            fine = false;
        }
    }
    return fine;
}

task walker::confirm_batch(QString step, int questions, bool by_key, QString result) {
    // A person takes this long to read a question, well past the moment a progress window shows.
    constexpr int reading_ms = 1200;
    // The progress window, photographed once it has been on the screen for a moment.
    auto progress_seen = std::make_shared<bool>(false);
    auto progress_since = std::make_shared<qint64>(-1);
    auto note_progress = [this, progress_seen, progress_since, step] {
        if (!find_dialog(QStringLiteral("work_progress"))) {
            *progress_since = -1;
            return;
        }
        if (*progress_since < 0) *progress_since = walk_clock_ms();
        if (*progress_seen || walk_clock_ms() - *progress_since < 150) return;
        *progress_seen = true;
        screen_record& r = record(QStringLiteral("work_progress"), QStringLiteral("day, ") + step);
        r.shot = shoot(r);
    };
    for (int q = 0; q < questions; ++q) {
        WALK_AWAIT_OK(asked, until(
                                 [note_progress] {
                                     note_progress();
                                     return find_message() != nullptr;
                                 },
                                 open_ms));
        QPointer<QWidget> m(find_message());
        if (!asked || !m) {
            day_fault(step, QStringLiteral("no question comes up"));
            co_return;
        }
        if (!m->inherits("msg_yesno")) {
            day_fault(step, QStringLiteral("a message instead of the question: ") + one_line(message_text(m)));
            WALK_AWAIT(answer_messages(step, true));
            co_return;
        }
        const qint64 until_ms = walk_clock_ms() + reading_ms;
        WALK_AWAIT(until([until_ms] { return walk_clock_ms() >= until_ms; }, reading_ms + open_ms));
        if (!m) {
            day_fault(step, QStringLiteral("the question went away unanswered"));
            co_return;
        }
        WALK_AWAIT(ready_to_draw(m));
        if (!m) co_return;
        look_at(step, m, QStringLiteral("question"));
        QPointer<QAbstractButton> yes(answer_button(m, true));
        if (by_key) {
            WALK_AWAIT(x_input({QStringLiteral("key"), QStringLiteral("Return")}));
        } else {
            WALK_AWAIT(x_click(yes));
        }
        WALK_AWAIT_OK(taken, until([m] { return !m || !m->isVisible(); }, 10000));
        if (!taken) {
            day_fault(step, QStringLiteral("the question takes no answer by %1")
                                .arg(by_key ? QStringLiteral("Enter") : QStringLiteral("a click")));
            // The walk goes on: the button pressed from inside.
            if (yes) click(yes);
            WALK_AWAIT(until([m] { return !m || !m->isVisible(); }, close_ms));
        }
    }
    // The work, then its result.
    WALK_AWAIT_OK(said, until(
                            [note_progress] {
                                note_progress();
                                return find_message() != nullptr;
                            },
                            open_ms));
    QPointer<QWidget> m(find_message());
    if (!said || !m) {
        day_fault(step, QStringLiteral("no result is said"));
        co_return;
    }
    {
        const qint64 until_ms = walk_clock_ms() + reading_ms / 2;
        WALK_AWAIT(until([until_ms] { return walk_clock_ms() >= until_ms; }, reading_ms + open_ms));
    }
    if (!m) {
        day_fault(step, QStringLiteral("the result went away unread"));
        co_return;
    }
    WALK_AWAIT(ready_to_draw(m));
    if (!m) co_return;
    const QString text = one_line(message_text(m));
    look_at(step, m, QStringLiteral("result"));
    record(QStringLiteral("day"), step).notes
        << QStringLiteral("result: %1; a progress window showed during the work: %2")
               .arg(text, *progress_seen ? QStringLiteral("yes") : QStringLiteral("no"));
    day_messages_ << text;
    if (!text.contains(result.trimmed())) day_fault(step, QStringLiteral("the result says \"%1\"").arg(text));
    WALK_AWAIT(x_input({QStringLiteral("key"), closing_key(m)}));
    WALK_AWAIT_OK(read, until([m] { return !m || !m->isVisible(); }, 10000));
    if (!read) {
        day_fault(step, QStringLiteral("the result \"%1\" does not close on %2").arg(text, closing_key(m)));
        WALK_AWAIT(answer_messages(step, true));
    }
    // Whatever else the run says (a second notice) is read too.
    int rounds = 0;
    WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 5; }, open_ms));
    WALK_AWAIT(answer_messages(step, false));
}

task walker::day_dialog(QString step, QWidget* content, QString button, QString dialog, QString ok) {
    WALK_AWAIT(day_batch_dialog(step, content, button, dialog, 1, false, QString(), {}, ok));
}

task walker::day_batch_dialog(QString step, QWidget* content, QString button, QString dialog, int questions,
                              bool by_key, QString result, std::function<void(QWidget*)> prepare, QString ok_name) {
    QPointer<QAbstractButton> b(child<QAbstractButton>(content, button));
    if (!b || !b->isEnabled()) {
        day_fault(step, QStringLiteral("no enabled button ") + button);
        co_return;
    }
    post([b] {
        if (b) bring_to_view(b);
    });
    WALK_AWAIT(ready_to_draw(b));
    WALK_AWAIT(x_click(b));
    WALK_AWAIT(until([dialog] { return find_dialog(dialog) || find_message(); }, open_ms));
    WALK_AWAIT(answer_messages(step, false));
    QPointer<QWidget> d(find_dialog(dialog));
    if (!d) {
        day_fault(step, QStringLiteral("%1 opens no %2").arg(button, dialog));
        co_return;
    }
    WALK_AWAIT(ready_to_draw(d));
    if (prepare) {
        post([d, prepare] {
            if (d) prepare(d);
        });
        WALK_AWAIT(ready_to_draw(d));
    }
    {
        screen_record& r = record(dialog, QStringLiteral("day, ") + step);
        r.shot = shoot(r);
    }
    QPointer<QAbstractButton> ok(child<QAbstractButton>(d, ok_name));
    if (!ok || !ok->isEnabled()) {
        day_fault(step, QStringLiteral("%1 has no enabled button %2").arg(dialog, ok_name));
        co_return;
    }
    WALK_AWAIT(x_click(ok));
    WALK_AWAIT(confirm_batch(step, questions, by_key, result));
    if (d && d->isVisible()) {
        day_fault(step, dialog + QStringLiteral(" stays open"));
        WALK_AWAIT(close_screen(d, d, dialog, true));
    }
}

task walker::day_book_run(QString step, QString action, QStringList path, QString screen, QString button,
                            QString dialog, QString result) {
    QPointer<QWidget> w;
    WALK_AWAIT(day_open_leaf(action, action.mid(5), path, screen, w));
    if (!w) {
        day_fault(step, QStringLiteral("the screen %1 does not open").arg(screen));
        co_return;
    }
    WALK_AWAIT(press_and_answer(record(screen, QStringLiteral("day")), w, QStringLiteral("m_calc"), false));
    // The listed documents are awaited: the calculation may run beside the screen.
    QPointer<QTableView> grid(child<QTableView>(w, QStringLiteral("SSDBGrid1")));
    WALK_AWAIT(until([grid] { return !grid || (grid->model() && grid->model()->rowCount() > 0); }, 20000));
    // As a clerk, the walk waits for the calculation to end (its busy cursor gone) before it
    // presses the book's batch button: on a loaded machine the listing takes longer.
    WALK_AWAIT(until([] { return !QApplication::overrideCursor(); }, open_ms));
    // The first nature of the list, picked as a clerk picks it.
    WALK_AWAIT(day_batch_dialog(step, w, button, dialog, 1, false, result, [](QWidget* d) {
        if (auto* nature = child<QComboBox>(d, QStringLiteral("MIN_OUT"));
            nature && nature->count() > 0 && nature->currentText().trimmed().isEmpty())
            choose(nature, nature->itemText(0));
    }));
    if (w) {
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w, screen, true));
    }
}

// The purchase saved on the default settings has no receipt: the clerk finalises it from its
// own button, issues the receipts of the purchase book and opens the purchase again, which now
// names its receipt.
task walker::day_default_receipt() {
    QMdiArea* mdi = main_->findChild<QMdiArea*>();
    auto open_child = [mdi](const QString& name) -> QWidget* {
        for (QMdiSubWindow* s : mdi->subWindowList())
            if (s->isVisible() && s->widget() && s->widget()->objectName() == name) return s->widget();
        return nullptr;
    };
    QPointer<QWidget> invoice(open_child(QStringLiteral("kharid_sanad")));
    if (!invoice) {
        day_fault(QStringLiteral("purchase final"), QStringLiteral("the purchase screen is gone"));
        co_return;
    }
    if (auto* receipt = child<QLineEdit>(invoice, QStringLiteral("msanad_stock"));
        receipt && receipt->text().remove(QLatin1Char(',')).trimmed().toLongLong() != 0)
        day_fault(QStringLiteral("purchase"), QStringLiteral("the default settings gave the purchase a receipt at its save"));
    WALK_AWAIT(day_batch_dialog(QStringLiteral("purchase final"), invoice, QStringLiteral("final"), QStringLiteral("kharid_final"),
                                1, true, QStringLiteral("قطعي نمودن انجام گرديد")));
    if (invoice) {
        WALK_AWAIT(close_screen(invoice->parentWidget(), invoice, QStringLiteral("kharid_sanad"), true));
    }
    WALK_AWAIT(day_book_run(QStringLiteral("purchase receipt"), QStringLiteral("menu_kharid_report"),
                            {QStringLiteral("دفاتر"), QStringLiteral("دفتر فاكتور خريد")}, QStringLiteral("kharid_book"),
                            QStringLiteral("m_resead"), QStringLiteral("kharid_sodor_resead"),
                            QStringLiteral("اسناد رسيد انبار ايجاد و منتقل گرديد")));
    QPointer<QWidget> again;
    WALK_AWAIT(day_open_menu(QStringLiteral("menu_kharid_sanad"), QStringLiteral("kharid_sanad"), again));
    if (!again) day_fault(QStringLiteral("purchase receipt"), QStringLiteral("the purchase screen does not open again"));
}

// The sale saved on the default settings is finalised from its own button and the sales book
// issues its slip; the sale's screen stays open.
task walker::day_default_issue() {
    QMdiArea* mdi = main_->findChild<QMdiArea*>();
    QPointer<QWidget> sale;
    for (QMdiSubWindow* s : mdi->subWindowList())
        if (s->isVisible() && s->widget() && s->widget()->objectName() == QStringLiteral("sale_sanad")) sale = s->widget();
    if (!sale) {
        day_fault(QStringLiteral("sale final"), QStringLiteral("the sale screen is gone"));
        co_return;
    }
    WALK_AWAIT(day_batch_dialog(QStringLiteral("sale final"), sale, QStringLiteral("final"), QStringLiteral("sale_final"), 1,
                                false, QStringLiteral("قطعي نمودن انجام گرديد")));
    WALK_AWAIT(day_book_run(QStringLiteral("sale slip"), QStringLiteral("menu_sale_report"),
                            {QStringLiteral("دفاتر"), QStringLiteral("دفتر فاكتور فروش")}, QStringLiteral("sale_book"),
                            QStringLiteral("m_haval"), QStringLiteral("sale_sodor_haval"),
                            QStringLiteral("اسناد حواله انبار ايجاد و منتقل گرديد")));
}

task walker::day_batches() {
    QMdiArea* mdi = main_->findChild<QMdiArea*>();
    auto open_child = [mdi](const QString& name) -> QWidget* {
        for (QMdiSubWindow* s : mdi->subWindowList())
            if (s->isVisible() && s->widget() && s->widget()->objectName() == name) return s->widget();
        return nullptr;
    };
    // A saved document stays as it is: it is finalised and its stock document issued by the batches.
    WALK_AWAIT(day_settings(QStringLiteral("batch purchase settings"), QStringLiteral("menu_kharid_setup"),
                            QStringLiteral("kharid_setup"), false));
    WALK_AWAIT(day_settings(QStringLiteral("batch sales settings"), QStringLiteral("menu_sale_setup"),
                            QStringLiteral("sale_setup"), false));

    // A purchase finalised from its tools tab (answered by Enter), then its receipt from the book.
    WALK_AWAIT(day_invoice(QStringLiteral("batch purchase"), QStringLiteral("menu_kharid_sanad"),
                           QStringLiteral("kharid_sanad"), QStringLiteral("502"), 5, 1000));
    if (QPointer<QWidget> c = open_child(QStringLiteral("kharid_sanad"))) {
        WALK_AWAIT(day_batch_dialog(QStringLiteral("purchase finalise"), c, QStringLiteral("final"),
                                    QStringLiteral("kharid_final"), 1, true, QStringLiteral("قطعي نمودن انجام گرديد")));
        if (c) {
            WALK_AWAIT(close_screen(c->parentWidget(), c, QStringLiteral("kharid_sanad"), true));
        }
    } else {
        day_fault(QStringLiteral("purchase finalise"), QStringLiteral("the purchase screen is gone"));
    }
    WALK_AWAIT(day_book_run(QStringLiteral("purchase receipts"), QStringLiteral("menu_kharid_report"),
                              {QStringLiteral("دفاتر"), QStringLiteral("دفتر فاكتور خريد")},
                              QStringLiteral("kharid_book"), QStringLiteral("m_resead"),
                              QStringLiteral("kharid_sodor_resead"),
                              QStringLiteral("اسناد رسيد انبار ايجاد و منتقل گرديد")));

    // A sale finalised by date from its own button (answered by a click), then its slip from the book.
    WALK_AWAIT(day_invoice(QStringLiteral("batch sale"), QStringLiteral("menu_sale_sanad"),
                           QStringLiteral("sale_sanad"), QString(), 2, 2000));
    if (QPointer<QWidget> c = open_child(QStringLiteral("sale_sanad"))) {
        WALK_AWAIT(day_batch_dialog(QStringLiteral("finalise by date"), c, QStringLiteral("final"),
                                    QStringLiteral("sale_final"), 1, false, QStringLiteral("قطعي نمودن انجام گرديد")));
        if (c) {
            WALK_AWAIT(close_screen(c->parentWidget(), c, QStringLiteral("sale_sanad"), true));
        }
    } else {
        day_fault(QStringLiteral("finalise by date"), QStringLiteral("the sale screen is gone"));
    }
    WALK_AWAIT(day_book_run(QStringLiteral("sales slips"), QStringLiteral("menu_sale_report"),
                              {QStringLiteral("دفاتر"), QStringLiteral("دفتر فاكتور فروش")},
                              QStringLiteral("sale_book"), QStringLiteral("m_haval"),
                              QStringLiteral("sale_sodor_haval"),
                              QStringLiteral("اسناد حواله انبار ايجاد و منتقل گرديد")));

    // A backup into the proposed folder: two questions, answered by Enter.
    {
        QPointer<QAction> a;
        for (QAction* x : main_->findChildren<QAction*>())
            if (x->objectName() == QLatin1String("menu_amkan_backup")) a = x;
        if (a) {
            post([a] {
                if (a) a->trigger();
            });
            WALK_AWAIT(until([] { return find_dialog(QStringLiteral("BACKUP_system")) || find_message(); }, open_ms));
            WALK_AWAIT(answer_messages(QStringLiteral("backup"), false));
        }
        QPointer<QWidget> d(find_dialog(QStringLiteral("BACKUP_system")));
        if (!d) {
            day_fault(QStringLiteral("backup"), QStringLiteral("the backup screen does not open"));
        } else {
            WALK_AWAIT(ready_to_draw(d));
            QPointer<QAbstractButton> make(child<QAbstractButton>(d, QStringLiteral("Command1")));
            WALK_AWAIT(x_click(make));
            WALK_AWAIT(confirm_batch(QStringLiteral("backup"), 2, true,
                                     QStringLiteral("عمل پشتيباني از اطلاعات انجام گرديد")));
            if (d) {
                WALK_AWAIT(close_screen(d, d, QStringLiteral("BACKUP_system"), true));
            }
        }
    }

    // The base data carried into the next fiscal year: every group, three questions (the new
    // year's database made, the warning, the last word), answered by clicks.
    {
        QPointer<QWidget> w;
        WALK_AWAIT(day_open_menu(QStringLiteral("menu_amkan_new_year_daftar"), QStringLiteral("new_year"), w));
        if (!w) {
            day_fault(QStringLiteral("transfer"), QStringLiteral("the transfer screen does not open"));
            co_return;
        }
        QPointer<QComboBox> year(child<QComboBox>(w, QStringLiteral("mnew_year")));
        bool ok = false;
        const int next = shown_date().left(4).toInt(&ok) + 1;
        if (!year || !ok) {
            day_fault(QStringLiteral("transfer"), QStringLiteral("no year box or no year shown"));
            co_return;
        }
        post([year, next] {
            if (!year || !year->lineEdit()) return;
            year->setFocus();
            year->lineEdit()->selectAll();
            type_keys(year->lineEdit(), QString::number(next));
        });
        WALK_AWAIT(ready_to_draw(w));
        QPointer<QAbstractButton> all(child<QAbstractButton>(w, QStringLiteral("msupervisor")));
        WALK_AWAIT(x_click(all));
        WALK_AWAIT(ready_to_draw(w));
        WALK_AWAIT(answer_messages(QStringLiteral("transfer"), false));
        QPointer<QAbstractButton> go(child<QAbstractButton>(w, QStringLiteral("ok")));
        WALK_AWAIT(x_click(go));
        WALK_AWAIT(confirm_batch(QStringLiteral("transfer"), 3, false,
                                 QStringLiteral("انتقال موارد انتخاب شده از اطلاعات پايه صورت گرفت")));
        if (w) {
            WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w,
                                    QStringLiteral("new_year"), true));
        }
    }
}

// The text a box or label of the screen shows, without its grouping.
QString walker::figure(QWidget* in, const QString& name) {
    QWidget* w = in ? in->findChild<QWidget*>(name) : nullptr;
    QString t;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        t = e->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        t = l->text();
    return t.remove(QLatin1Char(',')).trimmed();
}

// A report opened from its launcher's tree (the menu item "menu_<launcher>"), calculated when `calculate` (else its opening
// calculates it), and its figures read from the boxes under its grid: each named box must show
// its expected amount.
task walker::day_figures(QString step, QString action, QStringList path, QString screen, bool calculate,
                         std::vector<std::pair<QString, qint64>> expected, QString tick) {
    QPointer<QWidget> w;
    WALK_AWAIT(day_open_leaf(action, action.mid(5), path, screen, w));
    if (!w) {
        day_fault(step, QStringLiteral("the screen %1 does not open").arg(screen));
        co_return;
    }
    if (calculate) {
        WALK_AWAIT(press_and_answer(record(screen, QStringLiteral("day")), w, QStringLiteral("m_calc"), false));
    }
    if (auto* box = tick.isEmpty() ? nullptr : child<QAbstractButton>(w, tick)) {
        click(box);
        WALK_AWAIT(ready_to_draw(w));
        WALK_AWAIT(answer_messages(step, false));
    } else if (!tick.isEmpty()) {
        day_fault(step, QStringLiteral("no box ") + tick);
    }
    auto shown = [w, expected] {
        QStringList out;
        for (const auto& [name, amount] : expected)
            if (w) out << QStringLiteral("%1 %2 (expected %3)").arg(name, figure(w, name)).arg(amount);
        return out;
    };
    auto all_shown = [w, expected] {
        for (const auto& [name, amount] : expected)
            if (!w || figure(w, name).toDouble() != double(amount)) return false;
        return true;
    };
    // The calculation may run beside the screen: its figures are awaited.
    WALK_AWAIT_OK(met, until(all_shown, 20000));
    WALK_AWAIT(answer_messages(step, false));
    screen_record& r = record(screen, QStringLiteral("day, figures"));
    r.shot = shoot(r);
    r.notes << shown().join(QStringLiteral(", "));
    if (!met) day_fault(step, QStringLiteral("the figures shown differ: ") + shown().join(QStringLiteral(", ")));
    if (w) {
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w, screen, true));
    }
}

task walker::day_round(QString action, QString screen, std::vector<std::pair<QString, QString>> boxes) {
    QPointer<QWidget> w;
    WALK_AWAIT(day_open_menu(action, screen, w));
    if (!w) {
        day_fault(screen, QStringLiteral("the screen does not open for its document round"));
        co_return;
    }
    QMdiArea* mdi = main_->findChild<QMdiArea*>();
    QWidget* frame = w->parentWidget() && qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w.data();
    round_boxes_ = std::move(boxes);
    WALK_AWAIT(exercise_document(record(screen, QStringLiteral("day, document round")), frame, w, mdi_area_rect(mdi)));
    round_boxes_.clear();
    if (w) {
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w, screen, true));
    }
}

// A list of the base data opened from its launcher: one entry typed into a new row of its grid
// and saved with its save button, which closes the list.
task walker::day_list(QString step, QString action, QString launcher, QStringList path, QString screen, QString caption,
                      QString text) {
    QPointer<QWidget> w;
    WALK_AWAIT(day_open_leaf(action, launcher, path, screen, w));
    if (!w) {
        day_fault(step, QStringLiteral("the list %1 does not open").arg(screen));
        co_return;
    }
    QPointer<QTableView> grid(child<QTableView>(w, QStringLiteral("SSDBGrid1")));
    if (grid && grid->model()->rowCount() == 0) {
        post([grid] {
            if (!grid) return;
            grid->setFocus(Qt::TabFocusReason);
            press_key(grid, Qt::Key_Insert);
        });
        WALK_AWAIT(until([grid] { return !grid || grid->model()->rowCount() > 0 || find_message(); }, open_ms));
        WALK_AWAIT(answer_messages(step, false));
    }
    auto missing = std::make_shared<QStringList>();
    auto typed = std::make_shared<bool>(false);
    WALK_AWAIT(type_cells(step, grid, {{{caption}, text}}, missing, typed));
    if (!*typed || !missing->isEmpty()) {
        day_fault(step, QStringLiteral("the entry could not be typed into %1").arg(screen));
        co_return;
    }
    if (!w) co_return;
    WALK_AWAIT(press_and_answer(record(screen, QStringLiteral("day")), w, QStringLiteral("Command1"), true));
    WALK_AWAIT(until([w] { return !w || !w->isVisible() || find_message(); }, close_ms));
    WALK_AWAIT(answer_messages(step, false));
    if (w && w->isVisible()) {
        day_fault(step, QStringLiteral("the list %1 stays open after its save").arg(screen));
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w, screen, true));
    }
}

// A record typed into a screen opened from the menu: New, what `fill` types, save, close.
task walker::day_record(QString step, QString action, QString screen, std::function<void(QWidget*)> fill) {
    QPointer<QWidget> w;
    WALK_AWAIT(day_open_menu(action, screen, w));
    if (!w) {
        day_fault(step, QStringLiteral("the screen %1 does not open").arg(screen));
        co_return;
    }
    WALK_AWAIT(press_and_answer(record(screen, QStringLiteral("day")), w, QStringLiteral("m_append"), false));
    post([w, fill] {
        if (w) fill(w);
    });
    WALK_AWAIT(ready_to_draw(w));
    WALK_AWAIT(answer_messages(step, false));
    WALK_AWAIT(day_save(step, w));
    if (w) {
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w, screen, true));
    }
}

// The header of a new document as a clerk fills it: the empty date box (`date_box`, or every one)
// typed with the day shown,
// and each named list opened with Alt+Down, its first entry taken with Down and Return.
void walker::fill_header(QWidget* w, const QString& today, const QStringList& lists, const QString& date_box) {
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || !e->inputMask().contains(QLatin1Char('/'))) continue;
        if (!date_box.isEmpty() && e->objectName() != date_box) continue;
        bool blank = true;
        for (QChar c : e->text()) blank = blank && !c.isDigit();
        if (!blank) continue;
        e->setFocus();
        e->setCursorPosition(0);
        type_keys(e, QString(today).remove(QLatin1Char('/')));
    }
    for (const QString& name : lists) {
        auto* c = child<QComboBox>(w, name);
        if (!c || !c->isEnabled() || !c->currentText().trimmed().isEmpty()) continue;
        c->setFocus();
        press_key(c, Qt::Key_Down, Qt::AltModifier);
        if (QAbstractItemView* v = c->view(); v && v->isVisible()) {
            press_key(v, Qt::Key_Down);
            press_key(v, Qt::Key_Return);
        }
    }
}

// A settings screen: "finalise after saving" and "issue the stock document" ticked (or, `on`
// false, unticked), and saved.
task walker::day_settings(QString step, QString action, QString screen, bool on) {
    QPointer<QWidget> w;
    WALK_AWAIT(day_open_menu(action, screen, w));
    if (!w) {
        day_fault(step, QStringLiteral("the settings do not open"));
        co_return;
    }
    for (const char* tick : {"auto_final", "auto_rasead"}) {
        auto* box = child<QAbstractButton>(w, QString::fromLatin1(tick));
        if (!box) {
            day_fault(step, QStringLiteral("no box ") + QString::fromLatin1(tick));
            co_return;
        }
        if (box->isChecked() != on) {
            click(box);
            WALK_AWAIT(ready_to_draw(w));
        }
    }
    WALK_AWAIT(press_and_answer(record(screen, QStringLiteral("day")), w, QStringLiteral("Command1"), true));
    if (w) {
        WALK_AWAIT(close_screen(w->isWindow() || !w->parentWidget() ? w.data() : w->parentWidget(), w, screen, true));
    }
}

// An invoice typed as a clerk types it: New, the date, the person and the warehouse picked from
// their lists by key, one line (item code, quantity, price) in the grid, and save.
task walker::day_invoice(QString step, QString action, QString screen, QString number, int quantity, int price) {
    QPointer<QWidget> w;
    WALK_AWAIT(day_open_menu(action, screen, w));
    if (!w) {
        day_fault(step, QStringLiteral("the invoice screen does not open"));
        co_return;
    }
    WALK_AWAIT(press_and_answer(record(screen, QStringLiteral("day")), w, QStringLiteral("m_append"), false));
    const QString today = shown_date();
    // Header: the date box, then each list opened with Alt+Down, its first entry taken with Down
    // and Return.
    post([w, today, number] {
        if (!w) return;
        // The purchase's number is the vendor's, a return's the invoice it returns: typed.
        if (auto* e = child<QLineEdit>(w, QStringLiteral("mfactor"));
            !number.isEmpty() && e && e->isEnabled() && !e->isReadOnly() && e->text().isEmpty()) {
            e->setFocus();
            type_keys(e, number);
        }
        fill_header(w, today, {QStringLiteral("person_list"), QStringLiteral("stock_list"), QStringLiteral("MIN_OUT"),
                               QStringLiteral("center_list")});
    });
    WALK_AWAIT(ready_to_draw(w));
    WALK_AWAIT(answer_messages(step, false));
    if (!w) co_return;
    for (const char* name : {"person_list", "stock_list", "MIN_OUT", "center_list"}) {
        auto* c = child<QComboBox>(w, QString::fromLatin1(name));
        if (c && c->isEnabled() && c->currentText().trimmed().isEmpty())
            day_fault(step, QStringLiteral("%1: no entry picked by Alt+Down, Down, Return").arg(QString::fromLatin1(name)));
    }
    // The line: the item code typed into the first cell, Tab, the quantity, Tab, Tab, the price.
    auto* lines = child<QTableView>(w, QStringLiteral("SSDBGrid1"));
    if (!lines) {
        day_fault(step, QStringLiteral("no lines grid"));
        co_return;
    }
    QPointer<QTableView> lp(lines);
    auto column_of = [lp](const QString& caption) {
        QAbstractItemModel* m = lp->model();
        for (int c = 0; m && c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().trimmed() == caption) return c;
        return -1;
    };
    // A new invoice has no line yet: the screen's "درج رديف" adds one where it has that button
    // (the purchase invoice's grid takes no Insert key), else Insert in the grid.
    if (lp->model() && lp->model()->rowCount() == 0) {
        QPointer<QAbstractButton> add_line = child<QAbstractButton>(w, QStringLiteral("insert_row"));
        post([lp, add_line] {
            if (!lp) return;
            if (add_line && add_line->isVisible() && add_line->isEnabled()) {
                add_line->click();
                return;
            }
            lp->setFocus(Qt::TabFocusReason);
            press_key(lp, Qt::Key_Insert);
        });
        int rounds = 0;
        WALK_AWAIT(until([&rounds, lp] { return find_message() || !lp || lp->model()->rowCount() > 0 || ++rounds > 5; }, open_ms));
        WALK_AWAIT(answer_messages(step, false));
        if (!lp || lp->model()->rowCount() == 0) {
            day_fault(step, QStringLiteral("neither the line button nor Insert in the lines grid adds a line"));
            co_return;
        }
    }
    const QStringList cells{QStringLiteral("101"), QString::number(quantity), QString::number(price)};
    const QStringList captions{QStringLiteral("كد كالا"), QStringLiteral("تعداد"), QStringLiteral("في")};
    for (int i = 0; i < cells.size(); ++i) {
        const int col = column_of(captions[i]);
        if (col < 0 || !lp || lp->model()->rowCount() == 0) {
            day_fault(step, QStringLiteral("no cell \"%1\" in the first line").arg(captions[i]));
            co_return;
        }
        const QString text = cells[i];
        auto opened = std::make_shared<bool>(false);
        post([lp, col, text, opened] {
            if (lp) *opened = type_into_cell(lp, col, text);
        });
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 3; }, open_ms));
        WALK_AWAIT(answer_messages(step, false));
        if (!*opened) {
            day_fault(step, QStringLiteral("typing on the cell \"%1\" opens no editor").arg(captions[i]));
            co_return;
        }
    }
    WALK_AWAIT(ready_to_draw(w));
    screen_record& r = record(screen, QStringLiteral("day, typed"));
    r.shot = shoot(r);
    WALK_AWAIT(day_save(step, w));
}

// Runs `zavlin-tools load-base-data` (WALK_TOOLS) on the walk's workbook (WALK_BASE_DATA) for the
// program folder; a refusal or failure is a finding of the tool.
void walker::load_base_data() {
    const QString tool = qEnvironmentVariable("WALK_TOOLS");
    const QString book = qEnvironmentVariable("WALK_BASE_DATA");
    if (tool.isEmpty() || book.isEmpty()) return;
    QProcess run;
    // The tool runs on its own: without the walk's library preloaded into it and without a walk.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_PRELOAD"));
    env.remove(QStringLiteral("ZAVLIN_WALK_OUT"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(tool, {QStringLiteral("--home"), qEnvironmentVariable("ZAVLIN_HOME"), QStringLiteral("load-base-data"), book});
    const bool ended = run.waitForFinished(120000);
    const QString said = QString::fromUtf8(run.readAll()).trimmed();
    screen_record& r = record(QStringLiteral("zavlin-tools"), QStringLiteral("load-base-data"));
    r.notes << said;
    if (!ended || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        fault(QStringLiteral("zavlin-tools"), QStringLiteral("load-base-data"), said.isEmpty() ? run.errorString() : said);
}

task walker::visit(QWidget* frame, QWidget* content, QString name, QString via, QRect area) {
    WALK_AWAIT(ready_to_draw(frame));
    screen_record& r = record(name, via);
    if (content->inherits("screen_not_ready")) {
        r.notes << QStringLiteral("not built yet (the stand-in window opened)");
        r.shot = shoot(r);
        // Screens that are built must never fall back to the stand-in.
        if (is_built(name)) r.findings.push_back({QStringLiteral("not-built"), QStringLiteral("the stand-in window opened")});
        co_return;
    }
    r.shot = shoot(r);
    look_over(r, frame, content, area);
    WALK_AWAIT(visit_tabs(r, frame, content, area));
    if (name == QLatin1String("sale_sanad") || name == QLatin1String("kharid_sanad")) {
        WALK_AWAIT(start_invoice(r, frame, content, area));
    }
    // Every record and document screen is used once as a clerk uses it: new, typing, save,
    // reopen and delete.
    QPointer<QWidget> cp(content);
    // Sales and returns need stock and an invoice to return: their rounds come in the clerk's
    // day, after the purchase.
    static const QSet<QString> in_the_day{QStringLiteral("sale_sanad"), QStringLiteral("sale_pos"),
                                          QStringLiteral("sale_return_old"), QStringLiteral("kharid_return_old")};
    if (cp && pass_.isEmpty() && pressing_ && depth_ == 0 && content->inherits("documents::document_screen") &&
        in_the_day.contains(name)) {
        r.notes << QStringLiteral("document: its round comes in the clerk's day");
    } else if (cp && pass_.isEmpty() && pressing_ && depth_ == 0 && content->inherits("documents::document_screen")) {
        WALK_AWAIT(exercise_document(r, frame, content, area));
    } else if (cp && pass_.isEmpty() && pressing_ && depth_ == 0 && content->inherits("record_screen")) {
        WALK_AWAIT(exercise_record(r, frame, content, area));
    }
}

// Presses a record button of the screen (when it is there and enabled) and answers what comes up:
// questions with `yes`, notices and messages as expected ones. A screen or dialog the button opens
// is closed again.
task walker::press_and_answer(screen_record& r, QWidget* content, QString button, bool yes) {
    QPointer<QWidget> cp(content);
    QPointer<QAbstractButton> b(child<QAbstractButton>(content, button));
    if (!b || !b->isEnabled()) co_return;
    std::fprintf(stderr, "walk: %s › %s\n", qPrintable(r.screen), qPrintable(button));
    auto returned = std::make_shared<bool>(false);
    post([b, returned] {
        if (b) b->click();
        *returned = true;
    });
    for (;;) {
        WALK_AWAIT_OK(ok, until([returned] { return *returned || find_message() || visible_modal(); }, open_ms));
        if (!ok) {
            fault(r.screen, QStringLiteral("stuck"), button + QStringLiteral(" does not come back"));
            throw std::runtime_error("record button does not return");
        }
        if (find_message()) {
            WALK_AWAIT(answer_messages(r.screen, true, yes));
            continue;
        }
        if (QWidget* m = visible_modal(); m && m != cp && !(cp && cp->window() == m)) {
            const QString name = m->objectName().isEmpty() ? QString::fromLatin1(m->metaObject()->className()) : m->objectName();
            r.notes << QStringLiteral("%1 opened %2").arg(button, name);
            WALK_AWAIT(close_screen(m, m, name, true));
            continue;
        }
        if (*returned) break;
    }
    WALK_AWAIT(answer_messages(r.screen, true, yes));
}

// New, a value typed into the field that takes the focus (and into the first cell of the lines
// grid), save; when the save went through, the first and last records are shown and the saved
// one deleted after its question; a refused save is dropped with the cancel button. A crash on
// any of these ends the program and fails the walk.
task walker::exercise_record(screen_record& r, QWidget* frame, QWidget* content, QRect area) {
    QPointer<QWidget> cp(content);
    auto* append = child<QAbstractButton>(content, QStringLiteral("m_append"));
    if (!append || !append->isVisible() || !append->isEnabled()) {
        r.notes << QStringLiteral("entry: no enabled new button m_append");
        co_return;
    }
    WALK_AWAIT(press_and_answer(r, content, QStringLiteral("m_append"), false));
    if (!cp) co_return;
    WALK_AWAIT(ready_to_draw(frame));
    if (!cp) co_return;
    // Every empty open text box gets a value (digits suit codes, names and numbers alike): the
    // one the screen put the focus in, else the first, is typed into key by key; the others take
    // their value as typed text too. Boxes with a mask (dates) and those of lists and grids keep
    // what the screen gave them.
    std::vector<QPointer<QLineEdit>> boxes;
    auto open_box = [&](QLineEdit* e) {
        return e && cp->isAncestorOf(e) && e->isVisible() && e->isEnabled() && !e->isReadOnly() &&
               e->inputMask().isEmpty() && e->text().trimmed().isEmpty() && e->parentWidget() &&
               !e->parentWidget()->inherits("QAbstractItemView") && !e->parentWidget()->inherits("QComboBox") &&
               !(e->parentWidget()->parentWidget() && e->parentWidget()->parentWidget()->inherits("QAbstractItemView"));
    };
    if (auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget()); open_box(f)) boxes.push_back(f);
    for (QLineEdit* e : cp->findChildren<QLineEdit*>())
        if (open_box(e) && e != QApplication::focusWidget()) boxes.push_back(e);
    const QString typed = QStringLiteral("%1").arg(900 + r.number % 90);
    if (!boxes.empty()) {
        QPointer<QLineEdit> first = boxes.front();
        post([boxes, typed] {
            for (size_t i = 0; i < boxes.size(); ++i) {
                const QPointer<QLineEdit>& b = boxes[i];
                if (!b) continue;
                if (i == 0) {
                    for (QChar c : typed) {
                        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                        QApplication::sendEvent(b, &press);
                    }
                } else {
                    b->insert(typed);
                }
            }
        });
        WALK_AWAIT(until([first, typed] { return find_message() || !first || !first->text().isEmpty() || first->maxLength() < 1; }, open_ms));
        WALK_AWAIT(answer_messages(r.screen, true));
    } else {
        r.notes << QStringLiteral("entry: no open text box after new");
    }
    // Dates and lists as a clerk fills them: an empty date box is typed the day the status bar
    // shows, and an empty fixed list (not a look-up box) gets its first entry picked.
    if (!cp) co_return;
    {
        const QString today = shown_date();
        int filled = 0;
        post([cp, today, &filled] {
            if (!cp) return;
            auto usable = [&](QWidget* w) { return cp->isAncestorOf(w) && w->isVisible() && w->isEnabled(); };
            for (QLineEdit* e : cp->findChildren<QLineEdit*>()) {
                if (today.isEmpty() || !usable(e) || e->isReadOnly() || !e->inputMask().contains(QLatin1Char('/'))) continue;
                bool blank = true;
                for (QChar c : e->text()) blank = blank && !c.isDigit();
                if (!blank) continue;
                e->setFocus(Qt::TabFocusReason);
                e->setCursorPosition(0);
                for (QChar c : today) {
                    if (!c.isDigit()) continue;
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(e, &press);
                }
                ++filled;
            }
            // Only lists a clerk must pick from: an open look-up box is left as the screen gave it
            // (an optional account picked at random refuses the save).
            for (QComboBox* c : cp->findChildren<QComboBox*>()) {
                if (!usable(c) || c->isEditable() || c->count() == 0 || !c->currentText().trimmed().isEmpty()) continue;
                if (c->parentWidget() && (c->parentWidget()->inherits("QAbstractItemView") ||
                                          (c->parentWidget()->parentWidget() &&
                                           c->parentWidget()->parentWidget()->inherits("QAbstractItemView"))))
                    continue;
                int at = 0;
                while (at < c->count() && c->itemText(at).trimmed().isEmpty()) ++at;
                if (at == c->count()) continue;
                c->setCurrentIndex(at);
                emit c->activated(at);
                ++filled;
            }
        });
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 3; }, open_ms));
        WALK_AWAIT(answer_messages(r.screen, true));
        if (filled > 0) r.notes << QStringLiteral("entry: %1 dates and lists filled").arg(filled);
    }
    // A line: a number typed into the first open cell of the lines grid, and Tab.
    if (!cp) co_return;
    if (auto* lines = child<QTableView>(cp, QStringLiteral("SSDBGrid1")); lines && lines->isVisible() && lines->isEnabled() &&
                                                                          lines->model() && lines->model()->rowCount() > 0) {
        QPointer<QTableView> lp(lines);
        post([lp] {
            if (!lp) return;
            QAbstractItemModel* m = lp->model();
            for (int v = 0; v < m->columnCount(); ++v) {
                const int c = lp->horizontalHeader()->logicalIndex(v);
                const QModelIndex at = m->index(0, c);
                if (lp->isColumnHidden(c) || !(m->flags(at) & Qt::ItemIsEditable)) continue;
                lp->setFocus(Qt::TabFocusReason);
                lp->setCurrentIndex(at);
                lp->edit(at);
                if (QWidget* editor = lp->indexWidget(at)) {
                    QWidget* target = editor->focusProxy() ? editor->focusProxy() : editor;
                    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit()) target = combo->lineEdit();
                    for (QChar ch : QStringLiteral("1")) {
                        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                        QApplication::sendEvent(target, &press);
                    }
                    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                    QApplication::sendEvent(target, &tab);
                }
                break;
            }
        });
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 3; }, open_ms));
        WALK_AWAIT(answer_messages(r.screen, true));
    }
    if (!cp) co_return;
    WALK_AWAIT(ready_to_draw(frame));
    if (!cp) co_return;
    r.shot += QStringLiteral(" ") + shoot(r, QStringLiteral("-typed"));
    look_over(r, frame, content, area, QStringLiteral("new record typed"));
    WALK_AWAIT(press_and_answer(r, content, QStringLiteral("m_update"), false));
    if (!cp) co_return;
    auto* cancel = child<QAbstractButton>(cp, QStringLiteral("m_cancel"));
    if (cancel && cancel->isEnabled()) {
        // Refused: the record must name what it belongs to. Each empty look-up box (a person, a
        // warehouse, a unit) takes the first entry of its list, as a clerk picks one when told
        // so, and the record is saved again. Account boxes are left empty: an account picked
        // at random is refused where none is needed.
        int picked = 0;
        post([cp, &picked] {
            if (!cp) return;
            for (QComboBox* c : cp->findChildren<QComboBox*>()) {
                if (!c->isEditable() || !empty_header_list(c)) continue;
                int at = 0;
                while (at < c->count() && c->itemText(at).trimmed().isEmpty()) ++at;
                if (at == c->count()) continue;
                c->setFocus(Qt::TabFocusReason);
                c->setCurrentIndex(at);
                emit c->activated(at);
                ++picked;
            }
        });
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 3; }, open_ms));
        WALK_AWAIT(answer_messages(r.screen, true));
        if (!cp) co_return;
        if (picked > 0) {
            r.notes << QStringLiteral("entry: refused; %1 look-ups picked and saved again").arg(picked);
            WALK_AWAIT(press_and_answer(r, cp, QStringLiteral("m_update"), false));
            if (!cp) co_return;
        }
    }
    auto* del = child<QAbstractButton>(cp, QStringLiteral("m_delete"));
    cancel = child<QAbstractButton>(cp, QStringLiteral("m_cancel"));
    if (cancel && cancel->isEnabled()) {
        // The save was refused or asked about: the new record is dropped.
        r.notes << QStringLiteral("entry: the save did not go through; dropped with m_cancel");
        WALK_AWAIT(press_and_answer(r, cp, QStringLiteral("m_cancel"), true));
        co_return;
    }
    if (!del || !del->isEnabled()) {
        r.notes << QStringLiteral("entry: saved; no enabled delete button");
        co_return;
    }
    r.notes << QStringLiteral("entry: saved");
    for (const QString& b : {QStringLiteral("m_first"), QStringLiteral("m_last")}) {
        if (!cp) co_return;
        WALK_AWAIT(press_and_answer(r, cp, b, false));
    }
    if (!cp) co_return;
    WALK_AWAIT(press_and_answer(r, cp, QStringLiteral("m_delete"), true));
}

task walker::type_cells(QString screen, QPointer<QTableView> grid, std::vector<std::pair<QStringList, QString>> cells,
                        std::shared_ptr<QStringList> missing, std::shared_ptr<bool> typed) {
    *typed = true;
    for (const auto& [captions, text] : cells) {
        if (!grid || grid->model()->rowCount() == 0) {
            *typed = false;
            co_return;
        }
        const int col = column_of(grid, captions);
        if (col < 0) {
            *missing << captions.first();
            continue;
        }
        auto opened = std::make_shared<bool>(false);
        const QString t = text;
        post([grid, col, t, opened] {
            if (grid) *opened = type_into_cell(grid, col, t);
        });
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 3; }, open_ms));
        WALK_AWAIT(answer_messages(screen, true));
        if (!*opened) *typed = false;
    }
}

task walker::save_and_read(QString screen, QWidget* content, std::shared_ptr<QStringList> said) {
    QPointer<QAbstractButton> save(child<QAbstractButton>(content, QStringLiteral("m_update")));
    if (!save || !save->isEnabled()) co_return;
    std::fprintf(stderr, "walk: %s › m_update\n", qPrintable(screen));
    auto returned = std::make_shared<bool>(false);
    post([save, returned] {
        if (save) save->click();
        *returned = true;
    });
    for (;;) {
        WALK_AWAIT_OK(ok, until([returned] { return *returned || find_message(); }, open_ms));
        if (!ok) {
            fault(screen, QStringLiteral("stuck"), QStringLiteral("m_update does not come back"));
            throw std::runtime_error("save does not return");
        }
        if (QWidget* m = find_message()) {
            *said << one_line(message_text(m));
            WALK_AWAIT(answer_messages(screen, true, true));
            continue;
        }
        if (*returned) break;
    }
    WALK_AWAIT(answer_messages(screen, true, true));
}

// A document screen used as a clerk uses it: New, the header's date typed and its empty lists
// picked by key, the header boxes and one line typed, save; the saved document found again with
// the first and last buttons (its line shown again) and deleted after its question. A document
// not saved, not found again or not deleted is a finding of the screen; a crash fails the walk.
task walker::exercise_document(screen_record& r, QWidget* frame, QWidget* content, QRect area) {
    QPointer<QWidget> cp(content);
    auto* append = child<QAbstractButton>(content, QStringLiteral("m_append"));
    if (!append || !append->isVisible() || !append->isEnabled()) {
        r.notes << QStringLiteral("document: no enabled new button m_append");
        co_return;
    }
    const QString screen = r.screen;
    documents_.walked << screen;
    WALK_AWAIT(press_and_answer(r, content, QStringLiteral("m_append"), false));
    if (!cp) co_return;
    WALK_AWAIT(ready_to_draw(frame));
    if (!cp) co_return;
    const QString today = shown_date();
    document_entry entry = document_entry_of(screen, today);
    for (const auto& box : round_boxes_) entry.boxes.push_back(box);
    // The header: every blank date box typed with the day, every empty look-up list (account
    // lists aside: an account picked at random is refused where none is needed) given its first
    // entry by Alt+Down, Down and Return, and the screen's own boxes typed.
    post([cp, today, entry] {
        if (!cp) return;
        QStringList lists;
        for (QComboBox* c : cp->findChildren<QComboBox*>()) {
            if (c->objectName().isEmpty() || !empty_header_list(c)) continue;
            const QString name = c->objectName().toLower();
            // Nor a currency, nor a letter kind: the letter register is another program's.
            if (name.contains(QLatin1String("dollar")) || name.contains(QLatin1String("dabir"))) continue;
            lists << c->objectName();
        }
        fill_header(cp, today, lists);
        for (const auto& [name, text] : entry.boxes)
            if (auto* e = child<QLineEdit>(cp, name); e && e->isEnabled() && !e->isReadOnly()) {
                e->setFocus();
                e->selectAll();
                type_keys(e, text);
            }
    });
    {
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 3; }, open_ms));
    }
    WALK_AWAIT(answer_messages(screen, true));
    if (!cp) co_return;
    // The line: a new document has none yet, Insert in the grid (or its insert button) adds one.
    QPointer<QTableView> grid(entry_grid(cp));
    if (!entry.cells.empty() && grid) {
        if (grid->model()->rowCount() == 0) {
            post([grid] {
                if (!grid) return;
                grid->setFocus(Qt::TabFocusReason);
                press_key(grid, Qt::Key_Insert);
            });
            int rounds = 0;
            WALK_AWAIT(until([&rounds, grid] { return find_message() || !grid || grid->model()->rowCount() > 0 || ++rounds > 5; }, open_ms));
            WALK_AWAIT(answer_messages(screen, true));
        }
        if (grid && grid->model()->rowCount() == 0) {
            if (auto* insert = child<QAbstractButton>(cp, QStringLiteral("insert_row")); insert && insert->isEnabled()) {
                WALK_AWAIT(press_and_answer(r, cp, QStringLiteral("insert_row"), false));
            }
        }
        auto missing = std::make_shared<QStringList>();
        auto typed = std::make_shared<bool>(false);
        WALK_AWAIT(type_cells(screen, grid, entry.cells, missing, typed));
        if (!missing->isEmpty()) r.notes << QStringLiteral("document: the line has no column ") + missing->join(QStringLiteral(", "));
        if (!*typed) r.notes << QStringLiteral("document: the line could not be typed");
    } else if (!entry.cells.empty()) {
        r.notes << QStringLiteral("document: no lines grid to type into");
    }
    if (!cp) co_return;
    WALK_AWAIT(ready_to_draw(frame));
    if (!cp) co_return;
    r.shot += QStringLiteral(" ") + shoot(r, QStringLiteral("-typed"));
    look_over(r, frame, content, area, QStringLiteral("new document typed"));
    auto said = std::make_shared<QStringList>();
    WALK_AWAIT(save_and_read(screen, cp, said));
    if (!cp) co_return;
    auto enabled = [cp](const char* name) {
        auto* b = cp ? child<QAbstractButton>(cp, QString::fromLatin1(name)) : nullptr;
        return b && b->isEnabled();
    };
    // Saved: the notice says so, or the screen shows the document (a screen whose save starts
    // the next document at once is taken out of it with its cancel button).
    const bool noticed = said->join(QLatin1Char(' ')).contains(QStringLiteral("ذخيره شد"));
    if (!noticed && (enabled("m_cancel") || !enabled("m_delete"))) {
        r.findings.push_back({QStringLiteral("document-round"), QStringLiteral("not saved: ") + said->join(QStringLiteral(" / "))});
        if (enabled("m_cancel")) {
            WALK_AWAIT(press_and_answer(r, cp, QStringLiteral("m_cancel"), true));
        }
        co_return;
    }
    documents_.saved << screen;
    r.notes << QStringLiteral("document: saved (%1)").arg(said->join(QStringLiteral(" / ")));
    if (enabled("m_cancel")) {
        r.notes << QStringLiteral("document: the save started a new document; left with m_cancel");
        WALK_AWAIT(press_and_answer(r, cp, QStringLiteral("m_cancel"), true));
        if (!cp) co_return;
    }
    // Found again: the first and the last document (the walk's only one) show its line.
    const int key_column = column_of(grid, entry.cells.empty() ? QStringList() : entry.cells.front().first);
    const QString key_text = entry.cells.empty() ? QString() : entry.cells.front().second;
    auto line_shown = [grid, key_column, key_text] {
        if (key_column < 0) return true;
        if (!grid || grid->model()->rowCount() == 0) return false;
        return grid->model()->index(0, key_column).data().toString().trimmed() == key_text;
    };
    bool found = true;
    for (const QString& b : {QStringLiteral("m_first"), QStringLiteral("m_last")}) {
        if (!cp) co_return;
        WALK_AWAIT(press_and_answer(r, cp, b, false));
        if (!cp) co_return;
        found = found && enabled("m_delete") && line_shown();
    }
    if (found) {
        documents_.reopened << screen;
    } else {
        r.findings.push_back({QStringLiteral("document-round"), QStringLiteral("the saved document is not shown again by m_first and m_last")});
    }
    if (!cp || !enabled("m_delete")) co_return;
    WALK_AWAIT(press_and_answer(r, cp, QStringLiteral("m_delete"), true));
    if (!cp) co_return;
    WALK_AWAIT(press_and_answer(r, cp, QStringLiteral("m_last"), false));
    if (!cp) co_return;
    if (enabled("m_delete") && line_shown() && key_column >= 0) {
        r.findings.push_back({QStringLiteral("document-round"), QStringLiteral("the document is still there after m_delete")});
    } else {
        documents_.deleted << screen;
    }
}

// The invoice screen: a new invoice is started as a clerk starts one, checked with its header
// open, and dropped again with the cancel button, so that the screen closes without a question.
task walker::start_invoice(screen_record& r, QWidget* frame, QWidget* content, QRect area) {
    QPointer<QWidget> cp(content);
    auto* append = child<QAbstractButton>(content, QStringLiteral("m_append"));
    if (!append || !append->isEnabled()) {
        r.findings.push_back({QStringLiteral("entry"), QStringLiteral("no enabled new-invoice button m_append")});
        co_return;
    }
    click(append);
    WALK_AWAIT(until([cp] {
        auto* f = cp ? child<QLineEdit>(cp, QStringLiteral("mfactor")) : nullptr;
        return find_message() || !cp || (f && f->isEnabled());
    }, open_ms));
    WALK_AWAIT(answer_messages(r.screen, false));
    if (!cp) co_return;
    auto* factor = child<QLineEdit>(content, QStringLiteral("mfactor"));
    auto* save = child<QAbstractButton>(content, QStringLiteral("m_update"));
    if (!factor || !factor->isEnabled() || !save || !save->isEnabled())
        r.findings.push_back({QStringLiteral("entry"), QStringLiteral("a new invoice does not open the header for typing")});
    WALK_AWAIT(ready_to_draw(frame));
    r.shot += QStringLiteral(" ") + shoot(r, QStringLiteral("-new"));
    look_over(r, frame, content, area, QStringLiteral("new invoice"));
    if (auto* cancel = child<QAbstractButton>(content, QStringLiteral("m_cancel")); cancel && cancel->isEnabled()) {
        click(cancel);
        WALK_AWAIT(until([cp] {
            auto* a = cp ? child<QAbstractButton>(cp, QStringLiteral("m_append")) : nullptr;
            return find_message() || !a || a->isEnabled();
        }, open_ms));
        WALK_AWAIT(answer_messages(r.screen, false));
    } else {
        r.findings.push_back({QStringLiteral("entry"), QStringLiteral("no enabled cancel button m_cancel during a new invoice")});
    }
}

// Every tab of every tab control the screen shows, one after another, as a click on the tab.
task walker::visit_tabs(screen_record& r, QWidget* frame, QWidget* content, QRect area) {
    std::set<QTabWidget*> done;
    // A tab control is known by its name and place too: one a tab builds again when it is
    // entered is a new object but no new control, and is visited once.
    std::set<QString> done_names;
    auto place_of = [](QWidget* t) {
        QStringList names;
        for (QWidget* w = t; w; w = w->parentWidget()) names << w->objectName();
        return names.join(u'/') + u'#' + QString::number(static_cast<QTabWidget*>(t)->count());
    };
    QPointer<QWidget> cp(content);
    for (;;) {
        if (!cp) co_return;
        QTabWidget* next = nullptr;
        for (QTabWidget* t : content->findChildren<QTabWidget*>())
            if (t->isVisible() && !done.count(t) && !done_names.count(place_of(t))) {
                next = t;
                break;
            }
        if (!next) co_return;
        done.insert(next);
        done_names.insert(place_of(next));
        QPointer<QTabWidget> tp(next);
        const int start = next->currentIndex();
        for (int i = 0; i < next->count(); ++i) {
            if (!tp || !cp) co_return;
            if (i == start || !next->isTabEnabled(i) || !next->isTabVisible(i)) continue;
            post([tp, i] {
                if (tp) tp->setCurrentIndex(i);
            });
            // A tab is entered at once; one the screen turns away from is not waited for.
            WALK_AWAIT(until([tp, i] { return find_message() || !tp || tp->currentIndex() == i; }, tab_ms));
            WALK_AWAIT(answer_messages(r.screen, true));
            if (!tp || !cp) co_return;
            WALK_AWAIT(ready_to_draw(frame));
            const QString where = QStringLiteral("tab \"%1\"").arg(tp->tabText(i));
            r.shot += QStringLiteral(" ") + shoot(r, QStringLiteral("-tab%1").arg(i + 1));
            look_over(r, frame, content, area, where);
        }
        if (tp && tp->isTabEnabled(start)) {
            post([tp, start] {
                if (tp) tp->setCurrentIndex(start);
            });
            WALK_AWAIT(until([tp, start] { return find_message() || !tp || tp->currentIndex() == start; }, tab_ms));
            WALK_AWAIT(answer_messages(r.screen, true));
        }
    }
}

task walker::close_screen(QWidget* frame, QWidget* content, QString name, bool touched) {
    QPointer<QWidget> fp(frame);
    QPointer<QWidget> cp(content);
    auto gone = [fp, cp] { return !fp || !cp || !fp->isVisible(); };
    post([fp] {
        if (fp) fp->close();
    });
    WALK_AWAIT(until([gone] { return gone() || find_message(); }, close_ms));
    if (!gone() && find_message()) {
        // A question on closing is answered with its closing choice; on a screen whose buttons
        // were pressed it is expected, on an untouched screen it is a finding.
        WALK_AWAIT(answer_messages(name, touched, true));
        WALK_AWAIT(until(gone, close_ms));
    }
    if (!gone()) {
        if (auto* d = qobject_cast<QDialog*>(cp.data())) {
            record(name, QStringLiteral("close")).notes << QStringLiteral("the window's close did not end the dialog");
            QPointer<QDialog> dp(d);
            post([dp] {
                if (dp) dp->done(QDialog::Rejected);
            });
            WALK_AWAIT(until(gone, close_ms));
        }
    }
    if (!gone()) {
        fault(name, QStringLiteral("stuck"), QStringLiteral("the screen does not close"));
        throw std::runtime_error("screen does not close");
    }
}

// Runs an action that may open a screen (a menu item, a tree leaf) and visits what it opened.
task walker::open_and_visit(std::function<void()> action, QString via, QString origin) {
    QMdiArea* mdi = main_ ? main_->findChild<QMdiArea*>() : nullptr;
    std::set<QWidget*> before_dialogs;
    for (QWidget* w : top_dialogs()) before_dialogs.insert(w);
    std::set<QMdiSubWindow*> before_subs;
    if (mdi)
        for (QMdiSubWindow* s : mdi->subWindowList()) before_subs.insert(s);
    auto returned = std::make_shared<bool>(false);
    post([action, returned] {
        action();
        *returned = true;
    });
    auto new_dialog = [before_dialogs] {
        for (QWidget* w : top_dialogs())
            if (!before_dialogs.count(w) && !is_message(w)) return w;
        return static_cast<QWidget*>(nullptr);
    };
    bool opened = false;
    for (;;) {
        WALK_AWAIT_OK(ok, until([&] { return *returned || new_dialog() || find_message() || QApplication::activePopupWidget(); }, open_ms));
        if (!ok) {
            fault(origin, QStringLiteral("stuck"), via + QStringLiteral(" does not come back"));
            throw std::runtime_error("action does not return");
        }
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // A menu that a button drops down is closed again; its entries are not walked.
            record(origin, via).notes << QStringLiteral("dropped down a menu");
            QPointer<QWidget> pp(popup);
            post([pp] {
                if (pp) pp->close();
            });
            WALK_AWAIT(until([pp] { return !pp || !pp->isVisible(); }, close_ms));
            continue;
        }
        if (find_message() && !new_dialog()) {
            WALK_AWAIT(answer_messages(via, true));
            continue;
        }
        if (QWidget* d = new_dialog()) {
            opened = true;
            const QString name = d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className()) : d->objectName();
            // A pressed button may end the dialog: it is held by a guarded pointer from here on.
            QPointer<QWidget> dp(d);
            WALK_AWAIT(visit(d, d, name, via, screen_area(d)));
            if (dp && visited_launchers_.count(name) == 0 && is_launcher(name)) {
                WALK_AWAIT(walk_launcher(dp, name));
            }
            if (dp) {
                WALK_AWAIT(press_buttons(dp, name));
            }
            if (dp) {
                WALK_AWAIT(close_screen(dp, dp, name, pressing_ && depth_ == 0));
            }
            continue;
        }
        break;  // the action came back and nothing is left open by it
    }
    std::vector<QPointer<QMdiSubWindow>> opened_subs;
    if (mdi)
        for (QMdiSubWindow* s : mdi->subWindowList())
            if (!before_subs.count(s)) opened_subs.push_back(s);
    // The screen opened last is in front, with the keyboard focus in it, whatever opened it (a
    // menu item, a launcher leaf, a button of another screen).
    if (!opened_subs.empty() && opened_subs.back() && opened_subs.back()->isVisible() && opened_subs.back()->widget()) {
        QMdiSubWindow* last = opened_subs.back();
        QWidget* focus = main_->focusWidget();
        if (mdi->activeSubWindow() != last || !focus || (focus != last && !last->isAncestorOf(focus))) {
            QMdiSubWindow* front = mdi->activeSubWindow();
            const QString name = last->widget()->objectName();
            screen_record& r = record(name.isEmpty() ? QString::fromLatin1(last->widget()->metaObject()->className()) : name, via);
            r.shot = shoot(r);
            r.findings.push_back({QStringLiteral("opens-behind"),
                                  QStringLiteral("in front: %1, focus in: %2")
                                      .arg(front && front->widget() ? front->widget()->objectName() : QStringLiteral("none"),
                                           focus ? focus->objectName() + QLatin1Char(' ') + QString::fromLatin1(focus->metaObject()->className())
                                                 : QStringLiteral("none"))});
        }
    }
    for (const QPointer<QMdiSubWindow>& s : opened_subs) {
        if (!s || !s->isVisible() || !s->widget()) continue;
        opened = true;
        QPointer<QWidget> w = s->widget();
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        WALK_AWAIT(visit(s, w, name, via, mdi_area_rect(mdi)));
        if (s && w && visited_launchers_.count(name) == 0 && is_launcher(name)) {
            WALK_AWAIT(walk_launcher(w, name));
        }
        if (s && w) {
            WALK_AWAIT(visit_maximised(s, w, name, via, mdi_area_rect(mdi)));
        }
        if (s && w) {
            WALK_AWAIT(press_buttons(w, name));
        }
        if (s && w) {
            WALK_AWAIT(close_screen(s, w, name, pressing_ && depth_ == 0));
        }
        WALK_AWAIT(answer_messages(name, true));
    }
    if (!opened) record(origin, via).notes << QStringLiteral("opened no screen");
}

// A child screen maximised as a clerk maximises it: it must fill its window, lie inside the
// work area and keep its controls readable, on every tab; then it goes back to its size.
task walker::visit_maximised(QMdiSubWindow* sub, QWidget* content, QString name, QString via, QRect area) {
    if (!maximising_ || content->inherits("screen_not_ready")) co_return;
    QPointer<QMdiSubWindow> sp(sub);
    QPointer<QWidget> cp(content);
    post([sp] {
        if (sp) sp->showMaximized();
    });
    WALK_AWAIT(until([sp] { return !sp || sp->isMaximized() || find_message(); }, open_ms));
    WALK_AWAIT(answer_messages(name, false));
    if (!sp || !cp) co_return;
    WALK_AWAIT(ready_to_draw(sp));
    if (!sp || !cp) co_return;
    screen_record& r = record(name, via + QStringLiteral(" (maximised)"));
    r.shot = shoot(r, QStringLiteral("-max"));
    if (!sp->isMaximized()) {
        // Another child came forward and took the maximised place (the focus left behind in it).
        QMdiSubWindow* active = sp->mdiArea() ? sp->mdiArea()->activeSubWindow() : nullptr;
        r.findings.push_back({QStringLiteral("maximise"),
                              QStringLiteral("the window does not stay maximised; in front: %1")
                                  .arg(active && active->widget() ? active->widget()->objectName() : QStringLiteral("none"))});
    }
    look_over(r, sp, cp, area, QStringLiteral("maximised"));
    for (finding f : check_fills(sp, cp)) {
        if (!pass_.isEmpty()) f.detail = pass_ + QStringLiteral(": ") + f.detail;
        r.findings.push_back(f);
    }
    WALK_AWAIT(visit_tabs(r, sp, cp, area));
    if (!sp) co_return;
    post([sp] {
        if (sp) sp->showNormal();
    });
    WALK_AWAIT(until([sp] { return !sp || !sp->isMaximized(); }, close_ms));
}

// Every button of a screen that a clerk may press without changing or leaving the record: each
// one pressed in turn (its tab brought forward first), and whatever it opens visited and closed,
// so that a crash or a broken opener inside a screen is found.
task walker::press_buttons(QWidget* content, QString name) {
    if (!pressing_ || depth_ > 0 || is_launcher(name) || content->inherits("screen_not_ready")) co_return;
    // Buttons that save, delete, step through records, start a new one or close the screen.
    static const QSet<QString> kept = {
        QStringLiteral("m_update"), QStringLiteral("m_delete"), QStringLiteral("m_cancel"), QStringLiteral("m_undo"),
        QStringLiteral("m_exit"),   QStringLiteral("m_append"), QStringLiteral("m_first"),  QStringLiteral("m_pre"),
        QStringLiteral("m_next"),   QStringLiteral("m_last"),   QStringLiteral("exit"),     QStringLiteral("ok"),
        QStringLiteral("ansaraf"),  QStringLiteral("anseraf"),  QStringLiteral("cancel"),   QStringLiteral("m_end")};
    QPointer<QWidget> cp(content);
    std::vector<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* b : content->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
        const QString n = b->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || kept.contains(n) || b->isCheckable()) continue;
        if (auto* p = qobject_cast<QPushButton*>(b); p && p->menu()) continue;
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->menu()) continue;
        buttons.push_back(b);
    }
    ++depth_;
    for (const QPointer<QAbstractButton>& b : buttons) {
        if (!cp || !cp->isVisible()) break;
        if (!b || !b->isEnabled()) continue;
        if (!b->isVisible()) {
            // A button on another tab: that tab is brought forward, as a clerk clicks it first.
            QPointer<QAbstractButton> bp(b);
            post([bp] {
                if (!bp) return;
                for (QWidget* p = bp; p && p->parentWidget(); p = p->parentWidget())
                    if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                        if (tabs->indexOf(p) >= 0) tabs->setCurrentWidget(p);
            });
            int rounds = 0;
            WALK_AWAIT(until([bp, &rounds] { return !bp || bp->isVisible() || find_message() || ++rounds > 5; }, open_ms));
            WALK_AWAIT(answer_messages(name, true));
            if (!bp || !bp->isVisible() || !bp->isEnabled()) continue;
        }
        QPointer<QAbstractButton> bp(b);
        // The program's output then shows what was pressed last when the program fails.
        std::fprintf(stderr, "walk: pressing %s › %s\n", qPrintable(name), qPrintable(control_name(b)));
        WALK_AWAIT(open_and_visit(
            [bp] {
                if (bp) bp->click();
            },
            name + QStringLiteral(" › ") + control_name(b), name));
        WALK_AWAIT(answer_messages(name, true));
    }
    --depth_;
}

// Changes the user's zoom factor as a clerk does: a click on the fiscal-year box opens the
// system-information screen, where the factor is chosen; closing the screen stores it. `steps`,
// when given, receives the factors the screen offers, smallest first; zoom 0 chooses none.
task walker::set_zoom(int zoom, std::vector<int>* steps) {
    QMdiArea* mdi = main_ ? main_->findChild<QMdiArea*>() : nullptr;
    QLineEdit* year = main_ ? main_->findChild<QLineEdit*>(QStringLiteral("active_year")) : nullptr;
    if (!mdi || !year) {
        fault(QStringLiteral("main_zavlin"), QStringLiteral("stuck"), QStringLiteral("no fiscal-year box to reach the zoom factor"));
        throw std::runtime_error("no fiscal-year box");
    }
    auto information = [mdi]() -> QMdiSubWindow* {
        for (QMdiSubWindow* s : mdi->subWindowList())
            if (s->isVisible() && s->widget() && s->widget()->objectName() == QLatin1String("information")) return s;
        return nullptr;
    };
    click_at(year, year->rect().center());
    WALK_AWAIT_OK(opened, until([information] { return information() || find_message(); }, open_ms));
    WALK_AWAIT(answer_messages(QStringLiteral("main_zavlin"), false));
    QMdiSubWindow* sub = information();
    if (!opened || !sub) {
        fault(QStringLiteral("main_zavlin"), QStringLiteral("stuck"), QStringLiteral("the fiscal-year box does not open the information screen"));
        throw std::runtime_error("no information screen");
    }
    QPointer<QWidget> w = sub->widget();
    WALK_AWAIT(visit(sub, w, QStringLiteral("information"), QStringLiteral("fiscal-year box"), mdi_area_rect(mdi)));
    auto* factor = w ? child<QComboBox>(w, QStringLiteral("mzarib_resize")) : nullptr;
    if (!factor || (zoom != 0 && factor->findText(QString::number(zoom)) < 0) || (steps && factor->count() == 0)) {
        fault(QStringLiteral("information"), QStringLiteral("stuck"), QStringLiteral("no zoom factor %1 to choose").arg(zoom));
        throw std::runtime_error("no zoom factor");
    }
    if (steps) {
        for (int i = 0; i < factor->count(); ++i)
            if (const int z = factor->itemText(i).toInt(); z > 0) steps->push_back(z);
        std::sort(steps->begin(), steps->end());
    }
    if (zoom != 0) choose(factor, QString::number(zoom));
    WALK_AWAIT(close_screen(sub, w, QStringLiteral("information")));
    WALK_AWAIT(answer_messages(QStringLiteral("information"), true));
}

// Every leaf of a base-data launcher's tree, clicked as a person clicks it.
task walker::walk_launcher(QWidget* launcher, QString name) {
    visited_launchers_.insert(name);
    QPointer<QTreeWidget> tree(launcher->findChild<QTreeWidget*>());
    if (!tree) co_return;
    std::vector<QStringList> paths;
    std::function<void(QTreeWidgetItem*, QStringList)> walk_items = [&](QTreeWidgetItem* item, QStringList path) {
        path << item->text(0);
        if (item->childCount() == 0) paths.push_back(path);
        for (int i = 0; i < item->childCount(); ++i) walk_items(item->child(i), path);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk_items(tree->topLevelItem(i), {});
    for (const QStringList& path : paths) {
        if (!tree) co_return;
        // Find the item again by its path: the tree may be rebuilt between clicks.
        QTreeWidgetItem* item = tree_item_at(tree, path);
        if (!item) continue;
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->scrollToItem(item);
        WALK_AWAIT(ready_to_draw(tree));
        const QRect r = tree->visualItemRect(item);
        QPointer<QTreeWidget> tp(tree);
        const QString via = name + QStringLiteral(" › ") + path.join(QStringLiteral(" › "));
        WALK_AWAIT(open_and_visit(
            [tp, r] {
                if (!tp) return;
                QWidget* vp = tp->viewport();
                const QPoint at = r.center();
                QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(vp, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(vp, &release);
            },
            via, name));
    }
}

task walker::run() {
    WALK_AWAIT(first_run());

    WALK_AWAIT(until([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible() && m->menuBar() && !m->menuBar()->actions().isEmpty())
                return true;
        return false;
    }, open_ms));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) main_ = m;
    if (!main_) {
        fault(QStringLiteral("main_zavlin"), QStringLiteral("stuck"), QStringLiteral("no main window after the login"));
        throw std::runtime_error("no main window");
    }
    // The described reports are walked as built screens only when the program names them.
    if (qApp->property("described_reports").toStringList().isEmpty())
        fault(QStringLiteral("main_zavlin"), QStringLiteral("described-reports"), QStringLiteral("the program names no described reports"));
    // What the login leaves on the screen is answered first: the zoom reminder comes up at
    // random (about one start in ten), so its findings are reported but not counted.
    {
        int rounds = 0;
        WALK_AWAIT(until([&rounds] { return find_message() || ++rounds > 3; }, open_ms));
        WALK_AWAIT(answer_messages(QStringLiteral("main_zavlin"), true, false, false));
    }
    // The main window fills the screen as a maximised window does on a desktop; the virtual X
    // server has no window manager to maximise it.
    if (main_ && main_->frameGeometry() != screen_area(main_)) {
        QPointer<QMainWindow> mp(main_);
        const QRect whole = screen_area(main_);
        post([mp, whole] {
            if (!mp) return;
            mp->setWindowState(Qt::WindowNoState);
            mp->setGeometry(whole);
        });
        WALK_AWAIT(until([mp, whole] { return !mp || mp->geometry() == whole; }, open_ms));
    }
    {
        screen_record& r = record(QStringLiteral("main_zavlin"), QStringLiteral("login"));
        WALK_AWAIT(ready_to_draw(main_));
        r.shot = shoot(r);
        look_over(r, main_, main_, screen_area(main_));
        look_over_toolbars(r, QString());
    }

    // The toolbar buttons that do not fit the window wait behind the toolbar's extension button;
    // a person opens it to reach them, and the walk checks the main window with it open too.
    WALK_AWAIT(open_toolbar_extensions(QStringLiteral("toolbar extension"), true));
    // At the narrowest window the program allows, every toolbar control is reached too.
    if (main_) {
        QPointer<QMainWindow> mp(main_);
        const QRect whole = main_->geometry();
        // The toolbar buttons shown at the whole width, which show again once it is restored.
        auto shown_buttons = [mp] {
            int n = 0;
            if (mp)
                for (QToolBar* bar : mp->findChildren<QToolBar*>())
                    for (QToolButton* b : bar->findChildren<QToolButton*>())
                        if (b->isVisible()) ++n;
            return n;
        };
        const int wide = shown_buttons();
        post([mp] {
            if (mp) mp->resize(1, mp->height());
        });
        WALK_AWAIT(until([mp, whole] { return !mp || mp->width() < whole.width(); }, open_ms));
        {
            screen_record& r = record(QStringLiteral("main_zavlin"), QStringLiteral("narrowest window"));
            WALK_AWAIT(ready_to_draw(main_));
            r.shot = shoot(r);
            look_over_toolbars(r, QStringLiteral("narrowest window"));
        }
        WALK_AWAIT(open_toolbar_extensions(QStringLiteral("narrowest window extension"), false));
        post([mp, whole] {
            if (mp) mp->setGeometry(whole);
        });
        WALK_AWAIT_OK(restored,
                      until([mp, whole, shown_buttons, wide] { return !mp || (mp->geometry() == whole && shown_buttons() == wide); },
                            open_ms));
        if (!restored)
            record(QStringLiteral("main_zavlin"), QStringLiteral("narrowest window"))
                .notes << QStringLiteral("the toolbar does not show its buttons again at the whole width");
    }

    // The toolbar buttons that open screens of their own: the personal cartable and the message form.
    for (const QString& name : {QStringLiteral("SOUND"), QStringLiteral("MESSAGE_CARBAR")}) {
        QPointer<QToolButton> b(main_->findChild<QToolButton*>(name));
        const QString via = QStringLiteral("toolbar ") + name;
        if (!b || !b->isVisible() || !b->isEnabled()) {
            record(QStringLiteral("main_zavlin"), via).notes << QStringLiteral("button not usable (hidden or disabled)");
            continue;
        }
        WALK_AWAIT(open_and_visit(
            [b] {
                if (b) b->click();
            },
            via, QStringLiteral("main_zavlin")));
        WALK_AWAIT(answer_messages(QStringLiteral("main_zavlin"), true));
    }

    WALK_AWAIT(day_base_data());
    WALK_AWAIT(keyboard_day());

    // Every menu item in the order of the menus.
    std::vector<QPointer<QAction>> items;
    QPointer<QAction> exit_item;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu())
                collect(a->menu());
            else
                items.push_back(a);
        }
    };
    for (QAction* a : main_->menuBar()->actions()) {
        if (a->menu())
            collect(a->menu());
        else if (a->objectName() == QLatin1String("end"))
            exit_item = a;
        else
            items.push_back(a);
    }
    // WALK_ONLY names the menu items to walk (comma-separated object names), for a quick look at
    // a few screens; "none" walks no menu item.
    if (const QString only = qEnvironmentVariable("WALK_ONLY"); !only.isEmpty()) {
        const QStringList names = only.split(QLatin1Char(','), Qt::SkipEmptyParts);
        std::erase_if(items, [&](const QPointer<QAction>& a) { return !a || !names.contains(a->objectName()); });
    }
    for (const QPointer<QAction>& a : items) {
        if (!a) continue;
        const QString via = QStringLiteral("menu ") + (a->objectName().isEmpty() ? a->text() : a->objectName());
        if (!a->isVisible() || !a->isEnabled()) {
            record(QStringLiteral("main_zavlin"), via).notes << QStringLiteral("item not usable (hidden or disabled)");
            continue;
        }
        QPointer<QAction> ap(a);
        WALK_AWAIT(open_and_visit(
            [ap] {
                if (ap) ap->trigger();
            },
            via, QStringLiteral("main_zavlin")));
        WALK_AWAIT(answer_messages(QStringLiteral("main_zavlin"), true));
    }

    // Every menu item again at each zoom step the program offers (maximised too at the largest);
    // buttons are not pressed again.
    pressing_ = false;
    std::vector<int> zooms;
    WALK_AWAIT(set_zoom(0, &zooms));
    for (const int zoom : zooms) {
        pass_.clear();
        WALK_AWAIT(set_zoom(zoom));
        pass_ = QStringLiteral("zoom %1").arg(zoom);
        maximising_ = zoom == zooms.back();
        visited_launchers_.clear();
        for (const QPointer<QAction>& a : items) {
            if (!a || !a->isVisible() || !a->isEnabled()) continue;
            const QString via = QStringLiteral("menu ") + (a->objectName().isEmpty() ? a->text() : a->objectName());
            QPointer<QAction> ap(a);
            WALK_AWAIT(open_and_visit(
                [ap] {
                    if (ap) ap->trigger();
                },
                via, QStringLiteral("main_zavlin")));
            WALK_AWAIT(answer_messages(QStringLiteral("main_zavlin"), true));
        }
    }
    pass_.clear();

    // The rest of the clerk's day, last: its documents change no screen the walk visited before.
    WALK_AWAIT(clerk_day());
    WALK_AWAIT(day_batches());

    // The exit item: confirmation, then the program ends.
    finish_report();
    if (!exit_item) {
        fault(QStringLiteral("main_zavlin"), QStringLiteral("stuck"), QStringLiteral("no exit item in the menu bar"));
        throw std::runtime_error("no exit item");
    }
    QFile done(QDir(out_).filePath(QStringLiteral("walk.done")));
    done.open(QIODevice::WriteOnly);
    done.close();
    QPointer<QAction> ep(exit_item);
    post([ep] {
        if (ep) ep->trigger();
    });
    WALK_AWAIT(until([] { return find_message() != nullptr; }, open_ms));
    if (QWidget* m = find_message()) {
        if (QAbstractButton* b = answer_button(m, true)) click(b);
    }
}

void walker::finish_report() {
    QFile findings(QDir(out_).filePath(QStringLiteral("findings.txt")));
    QFile report(QDir(out_).filePath(QStringLiteral("report.md")));
    if (!findings.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        !report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream f(&findings);
    QTextStream r(&report);
    r << "# The walk, screen by screen\n\n";
    {
        const document_counts& d = documents_;
        const QString line = QStringLiteral("document rounds: %1 screens, %2 saved, %3 reopened, %4 deleted")
                                 .arg(d.walked.size()).arg(d.saved.size()).arg(d.reopened.size()).arg(d.deleted.size());
        std::fprintf(stderr, "walk: %s\n", qPrintable(line));
        r << line << "\n\n";
        for (const QString& s : d.walked)
            r << "- " << s << ": " << (d.saved.contains(s) ? "saved" : "not saved") << ", "
              << (d.reopened.contains(s) ? "reopened" : "not reopened") << ", " << (d.deleted.contains(s) ? "deleted" : "not deleted")
              << "\n";
        r << "\n";
    }
    for (const screen_record& s : records) {
        if (s.findings.empty() && s.notes.isEmpty() && s.shot.isEmpty()) continue;
        r << "## " << s.number << ". " << s.screen << " (" << s.via << ")\n";
        if (!s.shot.isEmpty()) {
            QStringList files;
            for (const QString& f : s.shot.split(QLatin1Char(' '), Qt::SkipEmptyParts)) files << QDir(out_).filePath(f);
            r << "screenshot: " << files.join(QStringLiteral(" ")) << "\n";
        }
        for (const QString& n : s.notes) r << "- note: " << n << "\n";
        for (const finding& x : s.findings) {
            r << "- **" << x.check << "**: " << x.detail << "\n";
            f << s.screen << '\t' << x.check << '\t' << x.detail << '\t' << s.shot.section(QLatin1Char(' '), 0, 0) << '\n';
        }
        r << "\n";
    }
}

walker* the_walker = nullptr;
task* the_walk = nullptr;

void poll() {
    pending_wait* w = current_wait();
    if (!w) return;
    const bool met = w->condition();
    if (!met && walk_clock_ms() < w->deadline_ms) return;
    current_wait() = nullptr;
    w->timed_out = !met;
    w->handle.resume();
    if (the_walk && the_walk->done()) {
        if (std::exception_ptr e = the_walk->error()) {
            QString why;
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                why = QString::fromLocal8Bit(x.what());
            }
            std::fprintf(stderr, "walk: stopped: %s\n", qPrintable(why));
            the_walker->finish_report();
            std::fflush(stderr);
            // The walk cannot go on; the program is ended so that the test reports at once.
            std::_Exit(3);
        }
    }
}

void start_walk() {
    const QByteArray out = qgetenv("ZAVLIN_WALK_OUT");
    if (out.isEmpty()) return;
    QMetaObject::invokeMethod(
        qApp,
        [out] {
            the_walker = new walker(QString::fromLocal8Bit(out));
            auto* timer = new QTimer(qApp);
            timer->setInterval(20);
            QObject::connect(timer, &QTimer::timeout, qApp, &poll);
            timer->start();
            the_walk = new task(the_walker->run());
            the_walk->start();
        },
        Qt::QueuedConnection);
}

}  // namespace
}  // namespace walk

namespace {
void start_the_walk() {
    walk::start_walk();
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_the_walk)
