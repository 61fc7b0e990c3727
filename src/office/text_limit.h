#pragma once

class QTextEdit;

namespace office {

// Makes a multi-line box take no more than `max` characters, as a line box with a length does:
// a key or a paste beyond the limit beeps and stops at the limit, so the clerk sees where the
// stored text ends and nothing is cut later without a word.
void limit_text_length(QTextEdit* box, int max);

}  // namespace office
