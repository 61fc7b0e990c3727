#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "library/lookup_catalogue.h"
#include "platform/db/row_set.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/report_description.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace widgets {
class data_grid;
class lookup_combo;
}  // namespace widgets

namespace reports {

// A box under the line grid: ticking it shows its column at `width`, unticking hides it; a box
// without a column is a print choice only.
struct column_box {
    QString name{};
    QString caption{};
    QString column{};
    int width = 0;
};

// A caption the company gives to a field: the setup table's column and the labels (or boxes)
// that take its text when it is not empty.
struct setup_caption {
    QString column{};
    QStringList targets{};
};

// How a total under the lines shows its figure: in `pattern`; `empty_text` when the list is
// empty; "0" when the figure is `zero_figure` (a sum the pattern would otherwise show empty).
struct book_total {
    QString label{};
    QString pattern{};
    QString empty_text{};
    std::optional<QString> zero_figure{};
};

// The formats of the books' amounts and quantities.
QString book_amount_format();
QString book_quantity_format();

// The item detail grid of a book (grid 3, "ريز کالا "): the amount, fee and quantity, the book's
// own columns, then the item's name and code.
report_grid book_item_grid(std::vector<widgets::grid_column> own);

// What the invoice books (sales, purchase, pro-forma) are, as data: the result grids with their
// totals, the column boxes under the lines, the buttons, the tick boxes of the panel with the
// pairs of which at most one is ticked, the free list of document numbers and the company's own
// captions. Each book lays out its filter fields itself with the frame's makers.
struct book_description {
    QString name{};
    QString title{};
    report_side side = report_side::sale;
    QString open_caption{};  // m_sanad: the document of the current line
    // The grids whose tab m_sanad follows: on such a tab it opens the current row of that grid,
    // on the filter tab the current line, on any other tab nothing. Empty: the current line from
    // every tab.
    std::vector<int> open_from{};
    int period_kind = 0;  // the documents (`no_sanad`) of the default period; 0: the side's invoices
    QString filter_tab{};    // the filter page's caption where the book words it otherwise
    std::vector<report_button> buttons{};
    std::vector<report_grid> grids{};  // grid 1 the lines; the column boxes stand under it
    std::vector<column_box> column_boxes{};
    std::vector<std::pair<QString, QString>> ticks{};  // name, caption
    int tick_columns = 4;
    std::vector<std::pair<QString, QString>> exclusive{};
    // The free list SSDBGrid2 of document numbers, with its one typed column; no name: none.
    widgets::grid_column free_list{};
    QString setup_table{};
    std::vector<setup_caption> setup_captions{};
    // An empty setting empties its caption too; otherwise the built-in caption stays.
    bool empty_captions = false;
    QString part_box{};  // the item-code pattern box: "%" at opening and after the clear
    std::vector<book_total> totals{};
    // The numbered pictures of the buttons (calculate, clear and the others by name).
    struct button_picture {
        QString button;
        QByteArray list;
        int number = 0;
    };
    std::vector<button_picture> pictures{};
};

// The lines a book's line grids hold of its whole list, read a page at a time as the grids ask:
// those read, in the book's order, and how many the sums counted. While only the first page is
// shown (its sums still being read) the count is not known: the list goes on until a page comes
// back short.
class book_lines {
public:
    // The first page shown before the sums (`page_rows` lines a full page).
    void first_page(const db::row_set& lines, int page_rows);
    // The sums counted `count` lines: `lines` are the first page when none was shown before.
    // Answers whether the grids are to show `lines` (no first page was shown before).
    bool counted(const db::row_set& lines, int count);
    void clear();
    // Whether lines are left to read, and the whole count for the grids (-1 while not counted).
    bool left() const { return counted_ ? loaded_ < count_ : !ended_; }
    int whole() const { return counted_ ? count_ : -1; }
    // How many lines to read for a grid's `rows` (widgets::rest_rows): -1 for every one left.
    int wanted(int rows, int page_rows) const;
    // Adds the lines read after the others for `wanted` of them.
    void read(const db::row_set& more, int wanted);
    const db::row_set& rows() const { return read_; }

private:
    db::row_set read_;
    int loaded_ = 0, count_ = 0;
    bool counted_ = true, ended_ = false, page_shown_ = false;
};

// The frame of the invoice books: the fields by name, their makers, the grids, buttons and
// boxes of the description, the company's captions, the default period and the totals.
class book_frame : public report_frame {
    Q_OBJECT
public:
    book_frame(session_state& s, book_description d, QWidget* parent = nullptr);

    const book_description& description() const { return d_; }
    // The default period of the company, as the opening and the clear set it.
    void set_default_period();
    QString open_chosen() override;

protected:
    // Makers of the panel's fields, each kept by its object name.
    QLineEdit* line(QWidget* page, const QString& name);
    QCheckBox* box(QWidget* page, const QString& name, const QString& caption);
    // A look-up list of `kind` (none: filled by the book); a typed text must be in it. With
    // `only_marked`, the list offers only the rows whose column of that name holds 1.
    widgets::lookup_combo* picker(QWidget* page, const QString& name, const QString& kind,
                                  const QString& only_marked = {});
    // The picker holds the row last chosen in two hidden boxes, `stem` + "_code" and `stem` +
    // "_name"; a typed text passes only when it is that name. chosen_code() gives the held code,
    // empty while the picker is blank.
    void hold_last_choice(QWidget* page, widgets::lookup_combo* picker, const QString& stem);
    QString chosen_code(const QString& picker, const QString& stem) const;
    // The agents' list: serial, kind and name, chosen by name.
    widgets::lookup_combo* agent_picker(QWidget* page, const QString& name);
    QComboBox* text_list(QWidget* page, const QString& name, bool editable = true);
    // The addition and deduction kinds `add_menus_list`: amount, rate and name, chosen by name;
    // the chosen kind's serial is the filter.
    widgets::lookup_combo* additions_list(QWidget* page);
    // The "from"/"to" date boxes of the top row, checked when left.
    void add_period();
    // The tick boxes of the description in their grid, the pairs made exclusive.
    QGridLayout* ticks(QWidget* page);
    // The free list of document numbers under its caption.
    QWidget* free_list(QWidget* page);

    // Builds the description's grids, the column boxes and the buttons; then, guarded, loads
    // the grids' layouts, the company's captions, the period and the pattern, and runs `load`.
    void build(const std::function<void()>& load);
    // The code chosen in a picker; empty when it shows no text; a text not in it is refused.
    QString code_of(const QString& picker) const;
    QString text(const QString& name) const;
    QString list_text(const QString& name) const;
    bool checked(const QString& name) const;
    // The free list's typed numbers, empty rows included.
    QStringList free_numbers() const;
    // Fills a text list with `items`, showing none chosen.
    void fill(const QString& name, const QStringList& items);
    // The additions list: an empty first row, then the company's kinds with their serials.
    void fill_additions();
    // The item class and group lists (`mtabag`, `mgroup`) and the additions list.
    void fill_item_lists();
    // The pickers and text lists named, left showing nothing.
    void clear_choices(std::initializer_list<QString> pickers, std::initializer_list<QString> lists);
    // The chosen addition's serial; empty when none.
    QString addition() const;
    void bind_lines(const db::row_set& lines);
    // The totals of the description: the figures by label, or the empty texts of an empty list.
    void show_totals(bool empty, const QHash<QString, QString>& figures);
    // The ranges the books read alike: the period, the serials, the printed numbers (in a book
    // that has them), quantities, fees and amounts, the item pattern, the item and the person.
    template <class Filters>
    void read_ranges(Filters& f) const {
        f.date_from = date1_->date_text();
        f.date_to = date2_->date_text();
        f.serial_from = text(QStringLiteral("mserial1"));
        f.serial_to = text(QStringLiteral("mserial2"));
        if (lines_.contains(QStringLiteral("mfactor1"))) {
            f.factor_from = text(QStringLiteral("mfactor1"));
            f.factor_to = text(QStringLiteral("mfactor2"));
        }
        f.quantity_from = text(QStringLiteral("mquantity1"));
        f.quantity_to = text(QStringLiteral("mquantity2"));
        f.fee_from = text(QStringLiteral("mfee1"));
        f.fee_to = text(QStringLiteral("mfee2"));
        f.amount_from = text(QStringLiteral("mamount1"));
        f.amount_to = text(QStringLiteral("mamount2"));
        f.part_pattern = text(d_.part_box);
        // A list that holds its last choice gives the code held; the others their current row's.
        const auto code = [this](const QString& list, const QString& stem) {
            return lines_.contains(stem + QStringLiteral("_name")) ? chosen_code(list, stem) : code_of(list);
        };
        f.part = code(QStringLiteral("part_list"), QStringLiteral("mpart"));
        f.person = code(QStringLiteral("person_list"), QStringLiteral("mperson"));
    }
    // The marks the sales and purchase books share: cancelled or not, without stock slip or
    // voucher, official or not, with or without value added or tax number.
    template <class Filters>
    void read_marks(Filters& f) const {
        f.batel = checked(QStringLiteral("mbatel"));
        f.un_batel = checked(QStringLiteral("mun_batel"));
        f.no_slip = checked(QStringLiteral("haval_ok"));
        f.no_voucher = checked(QStringLiteral("sanad_ok"));
        f.rasmi = checked(QStringLiteral("rasmi"));
        f.not_rasmi = checked(QStringLiteral("not_rasmi"));
        f.with_arzesh = checked(QStringLiteral("with_arzesh"));
        f.without_arzesh = checked(QStringLiteral("without_arzesh"));
        f.with_tax = checked(QStringLiteral("with_tax"));
        f.without_tax = checked(QStringLiteral("without_tax"));
    }
    // The item class, group and addition chosen.
    template <class Filters>
    void read_item_lists(Filters& f) const {
        f.tabag = list_text(QStringLiteral("mtabag"));
        f.group = list_text(QStringLiteral("mgroup"));
        f.add_menu = addition();
    }
    // The shipping fields of the sales and purchase books.
    template <class Filters>
    void read_shipping(Filters& f) const {
        f.name_driver = text(QStringLiteral("mname_driver1"));
        f.num_barnameh = text(QStringLiteral("mnum_barnameh1"));
        f.car_driver = text(QStringLiteral("mcar_driver1"));
        f.num_distribute = text(QStringLiteral("mnum_distribute1"));
        f.num_gomrok = text(QStringLiteral("mnum_gomrok1"));
    }
    // After the clear: the free list back to one empty row and grid 1 empty in its saved layout.
    void clear_free_list();
    void clear_lines();

    QHash<QString, QLineEdit*> lines_;
    QHash<QString, QCheckBox*> boxes_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QHash<QString, QComboBox*> texts_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    lookup_lists lists_;
    int date_report_ = 1;

    int company_of_session() const;

private:
    void load_captions();

    book_description d_;
};

// A book of one filter and one result type: calculate reads the filters on the screen's thread,
// `check` refuses bad ones before anything runs, `run` reads the book on the background
// connection, and show_result() shows what it found.
template <class Filters, class Result>
class typed_book : public book_frame {
public:
    using check_function = void (*)(const Filters& f, int company);
    using run_function = Result (*)(db::connection& c, int company, const Filters& f);

    typed_book(session_state& s, book_description d, check_function check, run_function run, QWidget* parent)
        : book_frame(s, std::move(d), parent), check_(check), run_(run) {}

    // The filters as the panel now holds them (a picker that shows no text gives no code).
    virtual Filters filters() const = 0;
    const Result* result() const { return result_.get(); }

protected:
    // A book whose line grids show its first page of lines before the rest of its result is
    // read: `page` reads those lines first, show_page() shows them at once, and `run` then reads
    // the rest (the sums of every line), whose lines the calculation sets to the page's before
    // show_result() shows the whole result.
    using page_function = db::row_set (*)(db::connection& c, int company, const Filters& f);
    void show_page_first(page_function page) { page_ = page; }
    virtual void show_page(const db::row_set&) {}

    calc_job prepare_calc() override {
        const Filters f = filters();
        const int company = company_of_session();
        check_(f, company);
        auto out = std::make_shared<Result>();
        const run_function run = run_;
        calc_job job{[f, company, out, run](db::connection& c) { *out = run(c, company, f); },
                     [this, out] {
                         result_ = out;
                         show_result(*out);
                     }};
        if constexpr (requires { out->lines = db::row_set(); }) {
            if (page_) {
                auto lines = std::make_shared<db::row_set>();
                job.early = [f, company, lines, page = page_](db::connection& c) { *lines = page(c, company, f); };
                job.early_show = [this, lines] { show_page(*lines); };
                job.work = [f, company, out, run, lines](db::connection& c) {
                    *out = run(c, company, f);
                    out->lines = *lines;
                };
            }
        }
        return job;
    }
    virtual void show_result(const Result& r) = 0;

private:
    check_function check_;
    run_function run_;
    page_function page_ = nullptr;
    std::shared_ptr<Result> result_;
};

}  // namespace reports
