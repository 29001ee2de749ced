/*
 * Builds the sheet that creates or edits a monitor group. The fields write through bindings into
 * m_group, a private copy, and save() hands a trimmed version of it to the engine. sendTest()
 * sends to the webhook address as it stands in that copy, and its result is shown beside the
 * button until the address changes. Creating or deleting a group also moves the page's group
 * filter, so that it doesn't keep hiding the new group or naming the deleted one.
 */
#include "infra-monitor/views/GroupEditor.h"

#include "infra-monitor/Webhook.h"
#include "infra-monitor/views/GroupTint.h"
#include "infra-monitor/views/MonitorBanners.h"
#include "infra-monitor/views/MonitorBoard.h"
#include "kit/Form.h"
#include "kit/Kit.h"

namespace pelorin {

namespace {

View swatch(GroupColor color, Binding<GroupColor> selection)
{
    const auto isSelected = [=] { return selection.get() == color; };
    const Canvas face{[=](QPainter& painter, const QRectF& rect) {
        const Tint own = tint(color);
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setStops({{0, own.mixed(Tint::white, 0.25).color()}, {1, own.color()}});
        if (isSelected()) {
            // The own colour is painted first and white 1.5 inside it, which leaves a ring: on 26
            // by 26 the white is 23 wide, and the circle of radius 9 keeps 2.5 clear on either
            // side.
            Surface{own, capsule}.paint(painter, rect);
            Surface{Tint::white, capsule}.paint(painter, rect.adjusted(1.5, 1.5, -1.5, -1.5));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(rect.center(), 9, 9);
    }};
    return Selectable(
               face.size(26, 26), isSelected, [=] { selection.set(color); }, capsule)
        .accessibilityLabel(rawValue(color));
}

} // namespace

GroupEditor::GroupEditor(QWidget* owner, InfraMonitor& engine, const MonitorGroup& group)
    : Sheet(owner), m_engine(engine), m_group(group), m_isNew(!engine.group(group.id))
{
    m_engine.refreshNotificationStatus();
    onChange(this, [this] { return m_group.value().webhookURL; }, [this](const QString&) { clearWebhookResult(); });

    // The last group is not offered for deletion: with two groups the button is there, with one it
    // is not. This is decided once, as the sheet opens.
    const bool canDelete = !m_isNew && engine.groups.value().size() >= 2;
    present(
        editorWidth, m_isNew ? "New Group" : "Edit Group", Column{generalSection(), alertsSection()}.spacing(16),
        {
            Button{"Cancel", [this] { dismiss(); }},
            Button{m_isNew ? "Create" : "Save", [this] { save(); }, prominent}.shortcut(defaultAction).enabled([this] {
                return !trimmedOfSpaces(m_group.value().name).isEmpty();
            }),
        },
        {canDelete ? Button{"Delete Group…", [this] { confirmDelete(); }, destructive} : View()});
}

View GroupEditor::generalSection()
{
    Row swatches;
    for (const GroupColor color : allGroupColors)
        swatches.add(swatch(color, fieldOf(m_group, &MonitorGroup::color)));
    return FormSection(
        {},
        {
            FormRow("Name",
                    TextField{"e.g. Production, Home Lab, Client A", fieldOf(m_group, &MonitorGroup::name)}.focused()),
            FormRow("Color", swatches.spacing(0)),
            FormToggle("Pause all checks in this group", fieldOf(m_group, &MonitorGroup::paused)),
        });
}

View GroupEditor::alertsSection()
{
    const auto isInVain = [this] {
        return m_group.value().notify && m_engine.notificationStatus.value() == NotificationStatus::denied;
    };
    const auto canSend = [this] { return !m_isSending && !trimmedOfSpaces(m_group.value().webhookURL).isEmpty(); };
    return FormSection(
        "Alerts",
        {
            FormToggle("Desktop notifications", fieldOf(m_group, &MonitorGroup::notify)),
            Row{Text{noNotificationServiceText + '.', Font::caption, Tint::orange}, Spacer{},
                NotificationSettingsButton({.size = ButtonLook::Size::small})}
                .padding(14, 8)
                .visible(isInVain),
            FormRow("Webhook URL",
                    TextField{"https://hooks.slack.com/services/…", fieldOf(m_group, &MonitorGroup::webhookURL)}),
            Row{Button{[this] { return m_isSending ? "Sending…" : "Send Test"; }, [this] { sendTest(); }}.enabled(
                    canSend),
                TestOutcomeLabel(m_webhookResult)}
                .spacing(10)
                .padding(14, 6),
        },
        FormNote("Sent when a monitor goes down and when it recovers. Works with Slack, Discord, Google Chat and "
                 "ntfy; any other URL receives a JSON POST."));
}

void GroupEditor::save()
{
    MonitorGroup group = m_group;
    // Spaces are cut from a copy, so the text fields keep what was typed.
    group.name = trimmedOfSpaces(group.name);
    group.webhookURL = trimmedOfSpaces(group.webhookURL);
    m_engine.upsertGroup(group);
    // The filter takes the new group's id only after the group was handed to the engine. Saving an
    // existing group leaves the filter as it is.
    if (m_isNew)
        GroupFilter::setting.setValue(idText(group.id));
    dismiss();
}

void GroupEditor::confirmDelete()
{
    const MonitorGroup group = m_group;
    const auto count = std::ranges::count(m_engine.monitors.value(), group.id, &MonitorConfig::groupID);
    confirm(this,
            "Delete “" + group.name + "” and its " + QString::number(count) + (count == 1 ? " monitor?" : " monitors?"),
            {}, "Delete Group", [this, group] {
                m_engine.deleteGroup(group.id);
                // A filter that still held the deleted id would match no group and leave the
                // board's visibleGroups() empty.
                GroupFilter::setting.setValue(GroupFilter::all);
                dismiss();
            });
}

Task<> GroupEditor::sendTest()
{
    const RunToken token = m_test.start();
    // Copied before the wait, so later edits in the fields don't change what is being sent.
    const MonitorGroup group = m_group;
    m_isSending = true;
    const auto event = Webhook::Event::test(group.name.isEmpty() ? "New group" : group.name);
    const std::optional<QString> failure = co_await Webhook::send(event, group.webhookURL);
    // clearWebhookResult() may have stopped this run during the wait. It has then already reset
    // the state, so nothing is written here.
    if (token.isStale())
        co_return;
    // No failure text means that the test was delivered; a text means that it failed and is shown
    // as it came.
    m_webhookResult = TestOutcome{!failure, failure.value_or("Delivered")};
    announceOutcome(this, *m_webhookResult.value());
    m_isSending = false;
}

// A test that is still running is given up too: its result would stand beside an address that was never tried.
void GroupEditor::clearWebhookResult()
{
    // Stopping makes the token of a waiting sendTest() stale. That run then returns before its own
    // reset of m_isSending, which is why it is reset here.
    m_test.stop();
    m_isSending = false;
    m_webhookResult = std::nullopt;
}

} // namespace pelorin
