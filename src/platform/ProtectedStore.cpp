#include "platform/ProtectedStore.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/CodePage.h"

namespace {

const SecretSchema* VelmoraSchema()
{
    static const SecretSchema schema = {"de.korvell.Velmora.Secret", SECRET_SCHEMA_NONE,
        {{"section", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}}, 0,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Without an announced session bus GLib would try to autolaunch one through X11; a fresh bus
// has no unlocked keyring, so that would only cost time. Only the bus the session names counts:
// DBUS_SESSION_BUS_ADDRESS, or the "bus" socket in XDG_RUNTIME_DIR.
bool SessionBusAnnounced()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        return false;
    struct stat status
    { };
    return stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// libsecret's synchronous calls wait for the D-Bus default timeout or for a prompt nobody
// answers; a watchdog thread cancels them when our own timeout has passed.
class CancelAfter
{
public:
    explicit CancelAfter(std::chrono::milliseconds timeout)
        : m_cancellable(g_cancellable_new())
        , m_watchdog([this, timeout] { Watch(timeout); })
    { }
    CancelAfter(const CancelAfter&) = delete;
    CancelAfter& operator=(const CancelAfter&) = delete;
    ~CancelAfter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_wake.notify_one();
        m_watchdog.join();
        g_object_unref(m_cancellable);
    }

    GCancellable* Get() const { return m_cancellable; }

private:
    void Watch(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        if (!m_wake.wait_for(lock, timeout, [this] { return m_finished; }))
            g_cancellable_cancel(m_cancellable);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_finished = false;
    GCancellable* m_cancellable;
    std::thread m_watchdog;
};

class Attributes
{
public:
    Attributes(LPCTSTR section, LPCTSTR name)
        : m_section(WideToUtf8(section != nullptr ? section : L""))
        , m_name(WideToUtf8(name != nullptr ? name : L""))
        , m_table(
              secret_attributes_build(VelmoraSchema(), "section", m_section.c_str(), "name", m_name.c_str(), nullptr))
    { }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    ~Attributes() { g_hash_table_unref(m_table); }

    GHashTable* Table() const { return m_table; }
    std::string Label() const { return "Velmora password (" + m_section + ", " + m_name + ")"; }

private:
    std::string m_section;
    std::string m_name;
    GHashTable* m_table;
};

bool ConnectionClosed(SecretService* service)
{
    GDBusConnection* connection = g_dbus_proxy_get_connection(G_DBUS_PROXY(service));
    return connection == nullptr || g_dbus_connection_is_closed(connection);
}

// A proxy of the Secret Service with a session of its own, or nullptr. Each call opens its own
// rather than keeping libsecret's shared one: opening is one round trip, so a keyring that has
// stopped is noticed at once, and a restarted keyring is never sent a session it does not know.
SecretService* ConnectedService(GCancellable* cancellable)
{
    if (!SessionBusAnnounced())
        return nullptr;
    GError* error = nullptr;
    SecretService* service =
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable, &error);
    g_clear_error(&error);
    // GLib keeps one session-bus connection per process; once the bus has closed it, nothing can
    // be reached through it any more.
    if (service != nullptr && ConnectionClosed(service)) {
        g_object_unref(service);
        return nullptr;
    }
    return service;
}

class ServiceCall
{
public:
    explicit ServiceCall(std::chrono::milliseconds timeout)
        : m_watchdog(timeout)
        , m_service(ConnectedService(m_watchdog.Get()))
    { }
    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;
    ~ServiceCall()
    {
        if (m_service != nullptr)
            g_object_unref(m_service);
    }

    SecretService* Service() const { return m_service; }

    GCancellable* Cancellable() const { return m_watchdog.Get(); }

private:
    CancelAfter m_watchdog;
    SecretService* m_service;
};

// Wipes a copy of a secret before its memory is given back.
class SecretText
{
public:
    explicit SecretText(const CString& secret)
        : m_text(WideToUtf8(secret.Std()))
    { }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText() { explicit_bzero(m_text.data(), m_text.size()); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace

CProtectedStore::CProtectedStore(std::chrono::milliseconds timeout)
    : m_timeout(timeout)
{ }

bool CProtectedStore::IsAvailable() const
{
    return ServiceCall(m_timeout).Service() != nullptr;
}

CProtectedStore::Status CProtectedStore::Put(LPCTSTR section, LPCTSTR name, const CString& secret) const
{
    ServiceCall call(m_timeout);
    if (call.Service() == nullptr)
        return Status::Unavailable;
    Attributes attributes(section, name);
    SecretText text(secret);
    SecretValue* value = secret_value_new(text.Text().data(), static_cast<gssize>(text.Text().size()), "text/plain");
    GError* error = nullptr;
    gboolean stored = secret_service_store_sync(call.Service(), VelmoraSchema(), attributes.Table(),
        SECRET_COLLECTION_DEFAULT, attributes.Label().c_str(), value, call.Cancellable(), &error);
    secret_value_unref(value);
    g_clear_error(&error);
    return stored ? Status::Ok : Status::Unavailable;
}

CProtectedStore::Status CProtectedStore::Get(LPCTSTR section, LPCTSTR name, CString& secret) const
{
    secret.Empty();
    ServiceCall call(m_timeout);
    if (call.Service() == nullptr)
        return Status::Unavailable;
    Attributes attributes(section, name);
    GError* error = nullptr;
    SecretValue* value =
        secret_service_lookup_sync(call.Service(), VelmoraSchema(), attributes.Table(), call.Cancellable(), &error);
    if (error != nullptr) {
        g_clear_error(&error);
        if (value != nullptr)
            secret_value_unref(value);
        return Status::Unavailable;
    }
    if (value == nullptr)
        return Status::NotFound;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    secret = CString(Utf8ToWide(std::string_view(bytes, length)));
    secret_value_unref(value);
    return Status::Ok;
}

CProtectedStore::Status CProtectedStore::Delete(LPCTSTR section, LPCTSTR name) const
{
    ServiceCall call(m_timeout);
    if (call.Service() == nullptr)
        return Status::Unavailable;
    Attributes attributes(section, name);
    GError* error = nullptr;
    gboolean removed =
        secret_service_clear_sync(call.Service(), VelmoraSchema(), attributes.Table(), call.Cancellable(), &error);
    if (error != nullptr) {
        g_clear_error(&error);
        return Status::Unavailable;
    }
    return removed ? Status::Ok : Status::NotFound;
}

void CProtectedStore::Disconnect()
{
    secret_service_disconnect();
}
