/*
 * Asks the desktop portal for a picture and turns its answer into a local path. PickImage opens a
 * private bus connection, subscribes to the answer's signal, sends the call and then polls until a
 * Response, a stop request or a lost connection ends the wait. FirstUri digs the URI out of the
 * Response and PathFromUri decodes it. A failure before the portal has accepted the call gives
 * nullopt; from then on a cancel or failure gives an empty string.
 */
#include "platform/PortalFileChooser.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "engine/log/Log.h"

namespace platform {

namespace {
constexpr const char* kPortal = "org.freedesktop.portal.Desktop";

// Owns a private connection, which libdbus wants closed before its last reference is dropped.
// PickImage can thus return from anywhere without cleaning up the bus itself.
struct Connection {
    DBusConnection* bus = nullptr;
    ~Connection() {
        if (bus) {
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
        }
    }
};
struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// Appends one dictionary entry {key: variant} whose value `write` fills, of D-Bus type `signature`.
template <class F>
void Entry(DBusMessageIter& dict, const char* key, const char* signature, F write) {
    // Containers nest, so they are closed in the reverse order of opening, and `dict` is not
    // written to while `entry` is open.
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    write(variant);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&dict, &entry);
}

// The session bus the environment names now (libdbus would keep the first address it read for the whole
// process); the library's own lookup where the environment names none.
DBusConnection* OpenSessionBus(DBusError* error) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An empty variable counts as unset.
    if (!address || !*address) return dbus_bus_get_private(DBUS_BUS_SESSION, error);
    DBusConnection* bus = dbus_connection_open_private(address, error);
    // A connection opened by address is not yet known to the bus. Registering gives it the unique
    // name from which PickImage builds the request path; dbus_bus_get_private does this by itself.
    if (bus && !dbus_bus_register(bus, error)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        return nullptr;
    }
    return bus;
}

// The first of the "uris" in a Response's results, or nullopt.
std::optional<std::string> FirstUri(DBusMessageIter& results) {
    // `results` stands on the value after the response code, expected to be a dictionary, which
    // D-Bus sends as an array of entries.
    if (dbus_message_iter_get_arg_type(&results) != DBUS_TYPE_ARRAY) return std::nullopt;
    DBusMessageIter dict;
    for (dbus_message_iter_recurse(&results, &dict);
         dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&dict)) {
        DBusMessageIter entry, variant, uris;
        dbus_message_iter_recurse(&dict, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        // Stepping on moves `entry` from the key to its variant.
        if (std::string(key) != "uris" || !dbus_message_iter_next(&entry)) continue;
        dbus_message_iter_recurse(&entry, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) return std::nullopt;
        dbus_message_iter_recurse(&variant, &uris);
        // An empty list has no string at its start and ends here too.
        if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) return std::nullopt;
        const char* uri = nullptr;
        dbus_message_iter_get_basic(&uris, &uri);
        // The text belongs to the message, so it is copied out.
        return std::string(uri);
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> PortalFileChooser::PathFromUri(const std::string& uri) {
    const std::string prefix = "file://";
    if (uri.rfind(prefix, 0) != 0 || uri.size() == prefix.size() || uri[prefix.size()] != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = prefix.size(); i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        // Both digits must be there: "%20" at the very end passes, "%2" does not.
        if (i + 2 >= uri.size()) return std::nullopt;
        const std::string hex = uri.substr(i + 1, 2);
        char* end = nullptr;
        const long value = std::strtol(hex.c_str(), &end, 16);
        // "%2g" stops the parse after one character and is refused. So is "%00", since a zero byte
        // would cut the path short wherever it is used as a C string.
        if (end != hex.c_str() + 2 || value == 0) return std::nullopt;
        // Bytes are joined as they come, so a UTF-8 letter such as "%C3%A9" becomes its two bytes.
        path += static_cast<char>(value);
        i += 2;
    }
    return path;
}

std::optional<std::string> PortalFileChooser::PickImage(const std::string& title, const std::string& folder,
                                                        const std::string& parent,
                                                        const std::atomic<bool>* stop) {
    DBusError error;
    dbus_error_init(&error);
    Connection connection{OpenSessionBus(&error)};
    if (!connection.bus) {
        dbus_error_free(&error);
        return std::nullopt;
    }
    // libdbus by default ends the process when a connection from dbus_bus_get_private loses its
    // bus; the game must outlive that.
    dbus_connection_set_exit_on_disconnect(connection.bus, false);
    // No check whether the portal runs: an installed one is started by the bus when it is called.
    // The answer comes as a signal on a request object named after our connection and a token of ours.
    std::string sender = dbus_bus_get_unique_name(connection.bus);
    // Object paths allow no colon or dot, so ":1.42" becomes "1_42", the form the portal uses in
    // its request paths.
    sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.') c = '_';
    const std::string token = "grumpel" + std::to_string(std::random_device{}() % 1000000);
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    const std::string match =
        "type='signal',interface='org.freedesktop.portal.Request',member='Response',path='" + handle + "'";
    // Subscribed before the call goes out, so that even an immediate Response is caught. Passing
    // `error` makes libdbus wait for the bus to confirm the rule.
    dbus_bus_add_match(connection.bus, match.c_str(), &error);
    if (dbus_error_is_set(&error)) {
        dbus_error_free(&error);
        return std::nullopt;
    }

    Message call{dbus_message_new_method_call(kPortal, "/org/freedesktop/portal/desktop",
                                              "org.freedesktop.portal.FileChooser", "OpenFile")};
    DBusMessageIter args, options;
    dbus_message_iter_init_append(call.get(), &args);
    // For strings libdbus wants the address of a char pointer, hence the named variables.
    const char* parentText = parent.c_str();
    const char* titleText = title.c_str();
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parentText);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &titleText);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
    // The portal ends the request's path with this token, which is what makes `handle` known in
    // advance.
    Entry(options, "handle_token", "s", [&](DBusMessageIter& v) {
        const char* text = token.c_str();
        dbus_message_iter_append_basic(&v, DBUS_TYPE_STRING, &text);
    });
    Entry(options, "filters", "a(sa(us))", [](DBusMessageIter& v) {
        DBusMessageIter filters, filter, patterns, pattern;
        dbus_message_iter_open_container(&v, DBUS_TYPE_ARRAY, "(sa(us))", &filters);
        dbus_message_iter_open_container(&filters, DBUS_TYPE_STRUCT, nullptr, &filter);
        const char* name = "Pictures";
        dbus_message_iter_append_basic(&filter, DBUS_TYPE_STRING, &name);
        dbus_message_iter_open_container(&filter, DBUS_TYPE_ARRAY, "(us)", &patterns);
        dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &pattern);
        const dbus_uint32_t mime = 1;  // a MIME type, not a glob
        const char* type = "image/*";
        dbus_message_iter_append_basic(&pattern, DBUS_TYPE_UINT32, &mime);
        dbus_message_iter_append_basic(&pattern, DBUS_TYPE_STRING, &type);
        dbus_message_iter_close_container(&patterns, &pattern);
        dbus_message_iter_close_container(&filter, &patterns);
        dbus_message_iter_close_container(&filters, &filter);
        dbus_message_iter_close_container(&v, &filters);
    });
    if (!folder.empty()) {
        // Sent as bytes because a folder name need not be valid UTF-8, which a D-Bus string must
        // be. "/tmp" gives a length of 5.
        Entry(options, "current_folder", "ay", [&](DBusMessageIter& v) {
            DBusMessageIter bytes;
            const char* data = folder.c_str();  // with its terminating zero, as the portal wants
            const int length = static_cast<int>(folder.size() + 1);
            dbus_message_iter_open_container(&v, DBUS_TYPE_ARRAY, "y", &bytes);
            dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &data, length);
            dbus_message_iter_close_container(&v, &bytes);
        });
    }
    dbus_message_iter_close_container(&args, &options);
    // Long enough for a portal that the bus starts first.
    Message reply{dbus_connection_send_with_reply_and_block(connection.bus, call.get(), 25000, &error)};
    if (!reply) {
        engine::Log::Info("Gallery: the portal's file chooser did not answer ({})",
                          error.message ? error.message : "");
        dbus_error_free(&error);
        return std::nullopt;
    }

    // Wait for the player's answer for as long as the dialog is open; a game that quits closes it.
    while (dbus_connection_read_write(connection.bus, 200)) {
        if (stop && *stop) {
            Message close{dbus_message_new_method_call(kPortal, handle.c_str(),
                                                       "org.freedesktop.portal.Request", "Close")};
            dbus_connection_send(connection.bus, close.get(), nullptr);
            // Sending only queues the message; without the flush the connection could be closed on
            // return before the request leaves.
            dbus_connection_flush(connection.bus);
            return std::string();
        }
        // Empties the queue before waiting again; other messages, such as the bus's own signals,
        // are passed over.
        for (Message message{dbus_connection_pop_message(connection.bus)}; message;
             message.reset(dbus_connection_pop_message(connection.bus))) {
            if (!dbus_message_is_signal(message.get(), "org.freedesktop.portal.Request", "Response") ||
                handle != (dbus_message_get_path(message.get()) ? dbus_message_get_path(message.get()) : ""))
                continue;
            DBusMessageIter response;
            if (!dbus_message_iter_init(message.get(), &response) ||
                dbus_message_iter_get_arg_type(&response) != DBUS_TYPE_UINT32)
                return std::string();
            dbus_uint32_t code = 2;
            dbus_message_iter_get_basic(&response, &code);
            if (code != 0 || !dbus_message_iter_next(&response)) return std::string();  // cancelled
            const auto uri = FirstUri(response);
            const auto path = uri ? PathFromUri(*uri) : std::nullopt;
            // A URI that is no local file counts as no pick, not as a missing portal, so no second
            // dialog follows.
            return path ? *path : std::string();
        }
    }
    // The bus went away while the dialog was open.
    return std::string();
}

}  // namespace platform
