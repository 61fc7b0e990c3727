// The scan button of the picture viewers: what the viewer shows and what the person is told with
// no scanner, a refused pick, a failed scan and a page scanned.

#include "library/picture_scan.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "library/scripted_prompts.h"
#include "platform/widgets/picture_panel.h"

namespace {

const QString no_scanner = QStringLiteral(" اسكنر قابل دسترس نميباشد ");

class fake_scanners : public library::scan_source {
public:
    fake_scanners() { library::set_scan_source(this); }
    ~fake_scanners() override { library::set_scan_source(nullptr); }
    std::vector<io::scanner_device> scanners() override { return found; }
    io::scanned_page scan(const QString& device, io::scan_state&) override {
        scanned << device;
        return page;
    }
    std::vector<io::scanner_device> found;
    io::scanned_page page;
    QStringList scanned;
};

QImage filled(QColor c) {
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Answers the scanner list when it comes up: picks row `row` and confirms, or closes it unpicked.
void answer_the_list(std::optional<int> row, bool* shown) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, row, shown] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QStringLiteral("select_scanner")) return;
        *shown = true;
        poll->stop();
        poll->deleteLater();
        if (!row) {
            w->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
            return;
        }
        w->findChild<QListWidget*>(QStringLiteral("scanner_list"))->setCurrentRow(*row);
        w->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    poll->start(10);
}

TEST(picture_scan_test, the_viewer_and_the_message_follow_each_way_a_scan_ends) {
    struct way {
        const char* name;
        bool scanners;
        std::optional<int> pick;
        bool page_comes;
        bool shown_after;  // the scanned page is in the viewer
        bool emptied;      // the viewer was emptied (else it keeps its old picture)
        bool told;         // the no-scanner message
    };
    const std::vector<way> ways = {
        {"no scanner: viewer unchanged", false, std::nullopt, false, false, false, true},
        {"pick refused: viewer emptied", true, std::nullopt, false, false, true, true},
        {"scan failed: viewer emptied", true, 1, false, false, true, true},
        {"page scanned: shown", true, 1, true, true, false, false},
    };
    for (const way& w : ways) {
        SCOPED_TRACE(w.name);
        scripted_prompts prompts;
        fake_scanners fake;
        if (w.scanners)
            fake.found = {{"net:a", "HP", "LaserJet", "flatbed scanner"}, {"test:1", "Noname", "tester", ""}};
        if (w.page_comes)
            fake.page.image = filled(Qt::blue);
        else
            fake.page.error = QStringLiteral("Error during device I/O");
        QWidget screen;
        widgets::picture_panel view(&screen);
        view.set_image(filled(Qt::red));
        bool listed = false;
        if (w.scanners) answer_the_list(w.pick, &listed);
        const bool ok = library::scan_into(&screen, &view);
        EXPECT_EQ(ok, w.shown_after);
        EXPECT_EQ(listed, w.scanners);
        EXPECT_EQ(prompts.notices, w.told ? QStringList{no_scanner} : QStringList{});
        if (w.shown_after) {
            EXPECT_EQ(view.image().pixel(0, 0), QColor(Qt::blue).rgb());
            EXPECT_EQ(fake.scanned, QStringList{QStringLiteral("test:1")});  // the one picked
        } else if (w.emptied) {
            EXPECT_FALSE(view.is_displayed());
        } else {
            ASSERT_TRUE(view.is_displayed());
            EXPECT_EQ(view.image().pixel(0, 0), QColor(Qt::red).rgb());
        }
    }
}

}  // namespace
