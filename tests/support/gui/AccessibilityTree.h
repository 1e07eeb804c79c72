#pragma once

// A screen reader's view of a program under test: the AT-SPI tree its toolkit publishes on the
// accessibility bus, and the events it sends there, read through libatspi as Orca reads them.
//
// The accessibility bus is at-spi2-core's own (its bus launcher with the registry it starts),
// launched on the test process's private session bus (PrivateSessionBus::Shared()); libatspi and
// libdbus keep their connections for the life of the process, so the launcher runs once per
// process too. A program started with AccessibleDesktop() publishes its tree there. The test
// process itself is a reader only: its toolkit never loads the bridge (WxTestSupport.h), which
// would start libatspi on whatever bus it found first.
//
// Header only, like the rest of the gui support.

#include <atspi/atspi.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/PrivateSessionBus.h"
#include "support/ScopedEnvironment.h"

namespace vel::test {

// The accessibility bus of this test process; nullptr (with `why`) when it cannot be had.
class AccessibilityBus
{
public:
    static AccessibilityBus* Shared(std::string& why)
    {
        static std::string failure;
        static std::unique_ptr<AccessibilityBus> bus = [] {
            try {
                return std::unique_ptr<AccessibilityBus>(new AccessibilityBus);
            } catch (const std::exception& error) {
                failure = error.what();
                return std::unique_ptr<AccessibilityBus>();
            }
        }();
        why = failure;
        return bus.get();
    }

    const std::string& SessionAddress() const { return m_session.Address(); }
    const std::string& Address() const { return m_address; }

private:
    AccessibilityBus()
        : m_session(PrivateSessionBus::Shared())
    {
        const std::filesystem::path launcher = "/usr/libexec/at-spi-bus-launcher";
        if (!std::filesystem::exists(launcher))
            throw std::runtime_error("at-spi2-core's bus launcher is not installed");
        // Without a display the launcher leaves the X server's root window alone: a bus address
        // left there by an earlier run would be found before the one handed over here.
        // The bus's socket lives in a runtime folder of its own: a test's home, and the runtime
        // folder in it, go with the test, the bus stays for the process.
        char folder[] = "/tmp/velmora-a11y-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            throw std::runtime_error("no folder for the accessibility bus");
        m_runtime = folder;
        m_launcher.emplace(launcher,
            ChildProcess::Options{.arguments = {"--launch-immediately"},
                .environment = {{"DBUS_SESSION_BUS_ADDRESS", m_session.Address()}, {"GSETTINGS_BACKEND", "memory"},
                    {"XDG_RUNTIME_DIR", m_runtime.string()}, {"DISPLAY", std::nullopt},
                    {"WAYLAND_DISPLAY", std::nullopt}}});
        if (!m_session.WaitForName("org.a11y.Bus", Patience(std::chrono::seconds(10))))
            throw std::runtime_error("the accessibility bus launcher did not come up");
        m_address = AskAddress();
        if (m_address.empty())
            throw std::runtime_error("the accessibility bus launcher named no bus");
        // libatspi finds the bus by this variable before anything else.
        m_environment.Set("AT_SPI_BUS_ADDRESS", m_address);
        if (atspi_init() != 0)
            throw std::runtime_error("libatspi was started before the accessibility bus (is the toolkit's bridge "
                                     "loaded in the test process?)");
    }

    std::string AskAddress() const
    {
        ChildProcess ask("dbus-send",
            {.arguments = {"--bus=" + m_session.Address(), "--print-reply=literal", "--reply-timeout=5000",
                 "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"},
                .captureStdout = true});
        std::string reply = ask.ReadStdoutToEnd(std::chrono::seconds(10));
        ask.Wait(std::chrono::seconds(5));
        const auto first = reply.find_first_not_of(" \t\n");
        const auto last = reply.find_last_not_of(" \t\n");
        return first == std::string::npos ? std::string() : reply.substr(first, last - first + 1);
    }

public:
    ~AccessibilityBus()
    {
        m_launcher.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_runtime, ignored);
    }

private:
    PrivateSessionBus& m_session;
    ScopedEnvironment m_environment;
    std::filesystem::path m_runtime;
    std::optional<ChildProcess> m_launcher;
    std::string m_address;
};

// The environment of a program that publishes its tree on the test's accessibility bus.
inline std::vector<std::pair<std::string, std::optional<std::string>>> AccessibleDesktop(const AccessibilityBus& bus)
{
    return {{"DBUS_SESSION_BUS_ADDRESS", bus.SessionAddress()}, {"AT_SPI_BUS_ADDRESS", bus.Address()},
        {"NO_AT_BRIDGE", std::nullopt}};
}

// A reference to an object of the tree.
using AccessibleRef = std::shared_ptr<AtspiAccessible>;

inline AccessibleRef Adopt(AtspiAccessible* object)
{
    return AccessibleRef(object, [](AtspiAccessible* held) {
        if (held != nullptr)
            g_object_unref(held);
    });
}

inline std::string TakeText(gchar* text)
{
    std::string value = text == nullptr ? std::string() : std::string(text);
    g_free(text);
    return value;
}

inline std::string NameOf(AtspiAccessible* object)
{
    return TakeText(atspi_accessible_get_name(object, nullptr));
}

inline std::string RoleOf(AtspiAccessible* object)
{
    return TakeText(atspi_accessible_get_role_name(object, nullptr));
}

inline bool HasState(AtspiAccessible* object, AtspiStateType state)
{
    AtspiStateSet* states = atspi_accessible_get_state_set(object);
    const bool has = states != nullptr && atspi_state_set_contains(states, state);
    if (states != nullptr)
        g_object_unref(states);
    return has;
}

inline std::vector<std::string> ActionNames(AtspiAccessible* object)
{
    std::vector<std::string> names;
    AtspiAction* action = atspi_accessible_get_action_iface(object);
    if (action == nullptr)
        return names;
    const gint count = atspi_action_get_n_actions(action, nullptr);
    for (gint index = 0; index < count; ++index)
        names.push_back(TakeText(atspi_action_get_action_name(action, index, nullptr)));
    g_object_unref(action);
    return names;
}

// The names of the objects `object` is labelled by.
inline std::vector<std::string> LabelledBy(AtspiAccessible* object)
{
    std::vector<std::string> labels;
    GArray* relations = atspi_accessible_get_relation_set(object, nullptr);
    if (relations == nullptr)
        return labels;
    for (guint index = 0; index < relations->len; ++index) {
        AtspiRelation* relation = g_array_index(relations, AtspiRelation*, index);
        if (atspi_relation_get_relation_type(relation) == ATSPI_RELATION_LABELLED_BY) {
            for (gint target = 0; target < atspi_relation_get_n_targets(relation); ++target) {
                AccessibleRef label = Adopt(atspi_relation_get_target(relation, target));
                labels.push_back(label ? NameOf(label.get()) : std::string());
            }
        }
        g_object_unref(relation);
    }
    g_array_free(relations, TRUE);
    return labels;
}

inline std::vector<AccessibleRef> ChildrenOf(AtspiAccessible* object)
{
    std::vector<AccessibleRef> children;
    const gint count = atspi_accessible_get_child_count(object, nullptr);
    for (gint index = 0; index < count; ++index)
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(object, index, nullptr))
            children.push_back(Adopt(child));
    return children;
}

// The application whose process is `pid`, once it is on the bus; nullptr within the patience.
inline AccessibleRef WaitForApplication(pid_t pid, std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    AccessibleRef found;
    PollUntil(
        [&] {
            // The registry tells of programs coming and going by events, which the loop delivers.
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            AccessibleRef desktop = Adopt(atspi_get_desktop(0));
            atspi_accessible_clear_cache(desktop.get());
            for (const AccessibleRef& application : ChildrenOf(desktop.get())) {
                if (atspi_accessible_get_process_id(application.get(), nullptr) == static_cast<guint>(pid)) {
                    found = application;
                    return true;
                }
            }
            return false;
        },
        patience, std::chrono::milliseconds(100));
    return found;
}

// One object of the tree as it was read.
struct SAccessibleNode
{
    AccessibleRef object;
    std::string role;
    std::string name;
    bool focusable = false;
    bool showing = false;
    int depth = 0;
};

// The objects under `root`, depth first. Tables are not entered: their cells are read through
// the table itself. `keep` may stop the walk under an object (false = its subtree is left out).
inline std::vector<SAccessibleNode> ReadTree(
    const AccessibleRef& root, const std::function<bool(const SAccessibleNode&)>& keep = {})
{
    std::vector<SAccessibleNode> nodes;
    // What libatspi remembers of an earlier walk may have changed since.
    atspi_accessible_clear_cache(root.get());
    std::function<void(const AccessibleRef&, int)> walk = [&](const AccessibleRef& object, int depth) {
        SAccessibleNode node{object, RoleOf(object.get()), NameOf(object.get()),
            HasState(object.get(), ATSPI_STATE_FOCUSABLE), HasState(object.get(), ATSPI_STATE_SHOWING), depth};
        if (keep && !keep(node))
            return;
        nodes.push_back(node);
        if (node.role == "table" || depth > 40)
            return;
        for (const AccessibleRef& child : ChildrenOf(object.get()))
            walk(child, depth + 1);
    };
    walk(root, 0);
    return nodes;
}

// The tree as text, for a failure's message.
inline std::string DescribeTree(const std::vector<SAccessibleNode>& nodes)
{
    std::string text;
    for (const SAccessibleNode& node : nodes)
        text += std::string(static_cast<std::size_t>(node.depth) * 2, ' ') + node.role + " '" + node.name + "'" +
            (node.focusable ? " focusable" : "") + (node.showing ? "" : " hidden") + "\n";
    return text;
}

// The first showing object with `role` and a name `accept` takes; nullptr when none.
inline AccessibleRef FindShowing(const std::vector<SAccessibleNode>& nodes, const std::string& role,
    const std::function<bool(const std::string&)>& accept = {})
{
    for (const SAccessibleNode& node : nodes)
        if (node.showing && node.role == role && (!accept || accept(node.name)))
            return node.object;
    return nullptr;
}

// The events of one kind ("object:active-descendant-changed") the program sends while the
// recorder lives; Wait pumps the test's main loop, where libatspi delivers them.
class AccessibleEventRecorder
{
public:
    struct SEvent
    {
        AccessibleRef source;
        AccessibleRef subject;  // the event's object (the new active descendant), if any
    };

    explicit AccessibleEventRecorder(std::string kind)
        : m_kind(std::move(kind))
    {
        m_listener = atspi_event_listener_new(&AccessibleEventRecorder::Heard, this, nullptr);
        atspi_event_listener_register(m_listener, m_kind.c_str(), nullptr);
    }

    ~AccessibleEventRecorder()
    {
        atspi_event_listener_deregister(m_listener, m_kind.c_str(), nullptr);
        g_object_unref(m_listener);
    }

    AccessibleEventRecorder(const AccessibleEventRecorder&) = delete;
    AccessibleEventRecorder& operator=(const AccessibleEventRecorder&) = delete;

    // The first event from now on that `accept` takes, within the patience.
    std::optional<SEvent> Wait(
        const std::function<bool(const SEvent&)>& accept, std::chrono::milliseconds patience = std::chrono::seconds(10))
    {
        std::optional<SEvent> found;
        PollUntil(
            [&] {
                while (g_main_context_iteration(nullptr, FALSE)) {
                }
                for (; m_read < m_events.size(); ++m_read) {
                    if (accept(m_events[m_read])) {
                        found = m_events[m_read++];
                        return true;
                    }
                }
                return false;
            },
            patience, std::chrono::milliseconds(20));
        return found;
    }

    // Forgets what was heard so far.
    void Skip()
    {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        m_read = m_events.size();
    }

private:
    static void Heard(AtspiEvent* event, void* self)
    {
        auto* recorder = static_cast<AccessibleEventRecorder*>(self);
        SEvent heard;
        if (event->source != nullptr)
            heard.source = Adopt(ATSPI_ACCESSIBLE(g_object_ref(event->source)));
        if (G_VALUE_HOLDS(&event->any_data, ATSPI_TYPE_ACCESSIBLE))
            if (auto* subject = static_cast<AtspiAccessible*>(g_value_get_object(&event->any_data)))
                heard.subject = Adopt(ATSPI_ACCESSIBLE(g_object_ref(subject)));
        recorder->m_events.push_back(std::move(heard));
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    std::string m_kind;
    AtspiEventListener* m_listener = nullptr;
    std::vector<SEvent> m_events;
    std::size_t m_read = 0;
};

}  // namespace vel::test
