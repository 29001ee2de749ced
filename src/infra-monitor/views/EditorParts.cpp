/*
 * Shows a test's outcome as a coloured label and announces it for the editor; both take the same
 * TestOutcome.
 */
#include "infra-monitor/views/EditorParts.h"

#include "kit/Dynamic.h"
#include "kit/Text.h"

namespace pelorin {

View TestOutcomeLabel(Value<std::optional<TestOutcome>> outcome)
{
    return Switch{std::move(outcome), [](const std::optional<TestOutcome>& shown) {
                      if (!shown)
                          return View();
                      return Label(shown->text, shown->passed ? "checkmark.circle.fill" : "xmark.octagon.fill",
                                   Font::callout, shown->passed ? Tint::green : Tint::red)
                          .help(shown->text);
                  }};
}

void announceOutcome(QWidget* editor, const TestOutcome& outcome)
{
    // A bare "Failed" is read as it is, while a failure with the text "Timed out" becomes "Failed:
    // Timed out".
    announce(editor, outcome.passed || outcome.text == "Failed" ? outcome.text : "Failed: " + outcome.text);
}

} // namespace pelorin
