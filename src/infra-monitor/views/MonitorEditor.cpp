/*
 * Builds the sheet in which a monitor is added or changed, and runs a trial check on request. The
 * fields are bound to m_monitor, and the prompts, the complaint and the buttons' state are
 * functions that read it again, so they follow the typing. Test checks the edited copy, and its
 * result is dropped when the kind or the target changes. Save tidies the target and hands the copy
 * to the engine, which Delete calls directly.
 */
#include "infra-monitor/views/MonitorEditor.h"

#include "kit/Form.h"
#include "kit/Kit.h"
#include "kit/Reveal.h"

namespace pelorin {

namespace {

QString targetTitle(MonitorKind kind)
{
    return kind == MonitorKind::http ? "URL" : kind == MonitorKind::tcp ? "Host and port" : "Host";
}

QString targetExample(MonitorKind kind)
{
    // A new kind needs a case here and in validationMessage: in a release build, reaching
    // Q_UNREACHABLE is undefined behaviour, not an error.
    switch (kind) {
    case MonitorKind::http: return "https://example.com/health";
    case MonitorKind::ping: return "server.example.com";
    case MonitorKind::tcp: return "db.example.com:5432";
    case MonitorKind::dns: return "example.com";
    }
    Q_UNREACHABLE();
}

QString timeoutText(qint64 seconds)
{
    return QString("%1 s").arg(seconds);
}

QString alertText(qint64 failures)
{
    // Anything up to 1 means the first failure, so a stored 0 doesn't read as "After 0 failed
    // checks in a row".
    return failures <= 1 ? "On the first failed check" : QString("After %1 failed checks in a row").arg(failures);
}

QString slowLimitText(qint64 ms)
{
    return ms <= 0 ? "Off" : formatResponseTime(double(ms));
}

QString certificateWarningText(qint64 days)
{
    return days <= 0 ? "Off" : QString("%1 days before it expires").arg(days);
}

// An imported monitor may have a value that is not on offer. It is listed too, so that it can be seen and kept.
View numberRow(const QString& title, Binding<qint64> number, QList<qint64> values, std::function<QString(qint64)> text)
{
    // The values passed in must be in ascending order, or lower_bound would find the wrong place.
    // With 30, 60, 120 and a current 45, the 45 goes in before the 60. The current value is looked
    // at once, while the row is built.
    if (!values.contains(number.get()))
        values.insert(std::ranges::lower_bound(values, number.get()), number.get());
    QList<std::pair<qint64, Value<QString>>> options;
    for (const qint64 value : values)
        options.append({value, text(value)});
    return FormRow(title, Picker(choices(number, options)).help(title));
}

} // namespace

MonitorEditor::MonitorEditor(QWidget* owner, InfraMonitor& engine, const MonitorConfig& monitor)
    : Sheet(owner), m_engine(engine), m_monitor(monitor)
{
    // A monitor is new when the engine doesn't know its id. That decides the title, Add or Save,
    // and whether there is a Delete.
    const bool isNew = !engine.monitor(monitor.id);
    const auto remove = [this] {
        m_engine.deleteMonitor(m_monitor.value().id);
        dismiss();
    };
    onChange(
        this, [this] { return std::pair(m_monitor.value().kind, m_monitor.value().target); },
        [this](const auto&) { clearTestResult(); });

    // Switch makes the expectation section again for another kind. The other two are made once, so
    // what they read outside a binding or a function stays as it was at opening.
    Column form{
        targetSection(),
        Switch{[this] { return m_monitor.value().kind; },
               [this](MonitorKind kind) { return expectationSection(kind); }},
        scheduleSection(),
    };
    present(editorWidth, isNew ? "New Monitor" : "Edit Monitor", form.spacing(12),
            {
                Button{"Cancel", [this] { dismiss(); }},
                Button{isNew ? "Add" : "Save", [this] { save(); }, prominent}.shortcut(defaultAction).enabled([this] {
                    return canSave();
                }),
            },
            {
                isNew ? View() : Button{"Delete", remove, destructive},
                Button{[this] { return m_isTesting ? "Testing…" : "Test"; }, [this] { runTest(); }}.enabled(
                    [this] { return canSave() && !m_isTesting; }),
                TestOutcomeLabel(m_testResult),
            });
}

QString MonitorEditor::validationMessage(MonitorKind kind, const QString& typedTarget)
{
    const QString target = trimmedOfSpaces(typedTarget);
    if (target.isEmpty())
        return {};
    switch (kind) {
    case MonitorKind::http: return normalizedURL(target) ? "" : "Enter an http:// or https:// URL.";
    case MonitorKind::tcp: return parseHostPort(target) ? "" : "Use host:port, e.g. " + targetExample(kind) + '.';
    case MonitorKind::ping:
    case MonitorKind::dns:
        return target.contains(' ') || target.contains('/') ? "Enter a host name or IP address." : "";
    }
    Q_UNREACHABLE();
}

View MonitorEditor::targetSection()
{
    const auto kind = fieldOf(m_monitor, &MonitorConfig::kind);
    const auto target = fieldOf(m_monitor, &MonitorConfig::target);
    const auto complaint = [=] { return validationMessage(kind.get(), target.get()); };

    QList<Choice> kinds;
    for (const MonitorKind each : allMonitorKinds)
        kinds.append({label(each), [=] { return kind.get() == each; }, [=] { kind.set(each); }, symbol(each)});
    QList<std::pair<QUuid, Value<QString>>> groups;
    for (const MonitorGroup& group : m_engine.groups.value())
        groups.append({group.id, group.name});

    return FormSection(
        {}, {
                FormRow("Type", Segmented(kinds).accessibilityLabel("Type", QAccessible::Grouping)),
                Column{FormRow([=] { return targetTitle(kind.get()); },
                               TextField{[=] { return targetExample(kind.get()); }, target}.focused()),
                       Text{complaint, Font::caption, Tint::red}.padding(150, 0, 14, 8).visible([=] {
                           return !complaint().isEmpty();
                       })}
                    .spacing(0),
                FormRow("Name", TextField{[=] { return target.get().isEmpty() ? "Optional" : target.get(); },
                                          fieldOf(m_monitor, &MonitorConfig::name)}),
                FormRow("Group", Picker(choices(fieldOf(m_monitor, &MonitorConfig::groupID), groups)).help("Group")),
            });
}

View MonitorEditor::expectationSection(MonitorKind kind)
{
    const auto row = [this](const QString& title, const QString& prompt, QString MonitorConfig::* field) {
        return FormRow(title, TextField{prompt, fieldOf(m_monitor, field)});
    };
    if (kind == MonitorKind::http) {
        return FormSection({}, {row("Expected status", "200-399", &MonitorConfig::expectedStatus),
                                row("Page must contain", "Optional text", &MonitorConfig::keyword)});
    }
    if (kind == MonitorKind::dns)
        return FormSection({},
                           {row("Expected address", "Optional, e.g. 203.0.113.10", &MonitorConfig::expectedAddress)});
    // The other kinds have no expectation to fill in, so they get an empty view.
    return {};
}

View MonitorEditor::scheduleSection()
{
    const auto slowMs = fieldOf(m_monitor, &MonitorConfig::slowMs);
    const auto alertSlow = fieldOf(m_monitor, &MonitorConfig::alertSlow);
    const auto certWarnDays = fieldOf(m_monitor, &MonitorConfig::certWarnDays);
    // The picker works on plain numbers, while the config holds no value when there is no limit.
    // An absent limit is read as 0, and choosing 0 writes nullopt back; 500 is written as 500.
    const Binding<qint64> slowLimit{[=] { return slowMs.get().value_or(0); },
                                    [=](qint64 ms) { slowMs.set(ms > 0 ? std::optional(ms) : std::nullopt); }};
    const Binding<bool> alertsWhenSlow{[=] { return alertSlow.get() == true; }, alertSlow.set};
    // Read through certificateWarningDays(), the same figure that certificateBadge compares with,
    // but written to the field itself.
    const Binding<qint64> warningDays{[this] { return m_monitor.value().certificateWarningDays(); }, certWarnDays.set};

    Views rows{
        numberRow("Check every", fieldOf(m_monitor, &MonitorConfig::interval), {30, 60, 120, 300, 900, 1800, 3600},
                  intervalText),
        numberRow("Timeout", fieldOf(m_monitor, &MonitorConfig::timeout), {3, 5, 10, 20, 30}, timeoutText),
        numberRow("Alert", fieldOf(m_monitor, &MonitorConfig::failuresBeforeAlert), {1, 2, 3, 5}, alertText),
    };
    if (!m_monitor.value().isInternetCheck()) {
        rows += {
            numberRow("Slow when over", slowLimit, {0, 300, 500, 1000, 2000, 5000}, slowLimitText),
            Reveal([=] { return slowLimit.get() > 0; }, FormToggle("Alert when slow", alertsWhenSlow)),
            numberRow("Certificate warning", warningDays, {0, 7, 14, 30}, certificateWarningText).visible([this] {
                // A function, not a plain test, since the target may turn from https to http while
                // the sheet is open.
                return m_monitor.value().isHTTPS();
            }),
        };
    }
    return FormSection({}, rows);
}

bool MonitorEditor::canSave() const
{
    const MonitorConfig& monitor = m_monitor;
    // A blank target has to be refused here, because validationMessage returns an empty text for
    // it, as it does for a valid one.
    return !trimmedOfSpaces(monitor.target).isEmpty() && validationMessage(monitor.kind, monitor.target).isEmpty();
}

void MonitorEditor::save()
{
    MonitorConfig monitor = m_monitor;
    monitor.target = trimmedOfSpaces(monitor.target);
    if (monitor.kind == MonitorKind::http && !monitor.target.contains("://"))
        monitor.target.prepend("https://");
    m_engine.upsertMonitor(monitor);
    dismiss();
}

Task<> MonitorEditor::runTest()
{
    const RunToken token = m_test.start();
    m_isTesting = true;
    const CheckResult result = co_await check(m_monitor.value());
    // clearTestResult may have given up this test during the wait. It has already reset
    // m_isTesting then, and a newer test may have set it again, so nothing may be touched here.
    if (token.isStale())
        co_return;
    const QString success = result.ms ? "OK · " + fixed(*result.ms, 0) + " ms" : "OK";
    m_testResult = TestOutcome{result.ok, result.ok ? success : result.message.value_or("Failed")};
    announceOutcome(this, *m_testResult.value());
    m_isTesting = false;
}

// A test that is still running is given up too: its result would stand beside a target that was never tried.
void MonitorEditor::clearTestResult()
{
    // Makes the token in runTest stale, which is how a late result is recognised.
    m_test.stop();
    m_isTesting = false;
    m_testResult = std::nullopt;
}

} // namespace pelorin
