#pragma once

#include <memory>
#include <vector>

#include "library/report_setup_rules.h"
#include "platform/report/report_layout.h"

// The library's common layout set-up (report fonts, heights, page settings) applied to a
// layout of the report engine.
class layout_setup_access : public report_layout_access {
public:
    explicit layout_setup_access(report::layout& l);
    ~layout_setup_access() override;
    std::vector<report_control_access*> controls(report_band band) override;
    void grow_band(report_band band, int twips) override;

private:
    report::layout& layout_;
    std::vector<std::unique_ptr<report_control_access>> made_;
};

// The page of a layout from the print settings: margins, orientation, and the paper code or,
// for code 256, the custom width and height.
void apply_page_settings(report::layout& l, const print_settings& p);

// The installation's two report fonts become the engine's faces 1 (detail) and 2 (headers).
void use_installed_report_fonts(const QString& program_folder);
