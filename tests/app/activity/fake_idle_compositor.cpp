// A Wayland compositor for tests that has no screen: it listens on the
// socket path given, offers a seat and the idle notifier, and sends the
// idle notifications what it is told, one command a line on standard input:
//   idle     send "idled" to every notification
//   resume   send "resumed" to every notification
//   close    close the connection of every client
//   quit     end
// Options: --no-notifier (offer only the seat), --no-seat (only the
// notifier). It writes "ready" once it listens, "notification MS" when a
// client asks to hear of idle spells of MS milliseconds, and "ok" after
// each command, once what it sent has been handed to the clients.

#include "ext-idle-notify-v1-server-protocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include <wayland-server.h>

namespace {

struct Compositor
{
    wl_display* display = nullptr;
    std::vector<wl_resource*> notifications;
    std::string pending;
};

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void destroyResource(wl_client*, wl_resource* resource)
{
    wl_resource_destroy(resource);
}

// The seat has nothing to hand out: no pointer, keyboard or touch.
void noDevice(wl_client*, wl_resource*, uint32_t) {}
const struct wl_seat_interface seatImplementation = {noDevice, noDevice, noDevice, destroyResource};

void bindSeat(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource* seat =
        wl_resource_create(client, &wl_seat_interface, static_cast<int>(std::min(version, 5u)), id);
    wl_resource_set_implementation(seat, &seatImplementation, nullptr, nullptr);
    wl_seat_send_capabilities(seat, 0);
}

const struct ext_idle_notification_v1_interface notificationImplementation = {destroyResource};

void forgetNotification(wl_resource* resource)
{
    auto* compositor = static_cast<Compositor*>(wl_resource_get_user_data(resource));
    std::erase(compositor->notifications, resource);
}

void getIdleNotification(wl_client* client, wl_resource* notifier, uint32_t id, uint32_t timeout,
                         wl_resource*)
{
    auto* compositor = static_cast<Compositor*>(wl_resource_get_user_data(notifier));
    wl_resource* notification = wl_resource_create(client, &ext_idle_notification_v1_interface, 1, id);
    wl_resource_set_implementation(notification, &notificationImplementation, compositor, forgetNotification);
    compositor->notifications.push_back(notification);
    say("notification " + std::to_string(timeout));
}

const struct ext_idle_notifier_v1_interface notifierImplementation = {destroyResource, getIdleNotification};

void bindNotifier(wl_client* client, void* data, uint32_t, uint32_t id)
{
    wl_resource* notifier = wl_resource_create(client, &ext_idle_notifier_v1_interface, 1, id);
    wl_resource_set_implementation(notifier, &notifierImplementation, data, nullptr);
}

void obey(Compositor& compositor, const std::string& command)
{
    const std::vector<wl_resource*> notifications = compositor.notifications;
    if (command == "idle") {
        for (wl_resource* notification : notifications)
            ext_idle_notification_v1_send_idled(notification);
    } else if (command == "resume") {
        for (wl_resource* notification : notifications)
            ext_idle_notification_v1_send_resumed(notification);
    } else if (command == "close") {
        std::vector<wl_client*> clients;
        wl_client* client = nullptr;
        wl_client_for_each(client, wl_display_get_client_list(compositor.display)) clients.push_back(client);
        for (wl_client* c : clients)
            wl_client_destroy(c);
    } else if (command == "quit") {
        wl_display_terminate(compositor.display);
    }
    wl_display_flush_clients(compositor.display);
    say("ok");
}

int readCommands(int fd, uint32_t, void* data)
{
    auto& compositor = *static_cast<Compositor*>(data);
    char buffer[256];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) {
        wl_display_terminate(compositor.display);
        return 0;
    }
    compositor.pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end = compositor.pending.find('\n'); end != std::string::npos;
         end = compositor.pending.find('\n')) {
        const std::string command = compositor.pending.substr(0, end);
        compositor.pending.erase(0, end + 1);
        obey(compositor, command);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fake_idle_compositor SOCKET-PATH [--no-notifier] [--no-seat]\n");
        return 2;
    }
    bool offerNotifier = true, offerSeat = true;
    for (int i = 2; i < argc; ++i) {
        offerNotifier = offerNotifier && std::strcmp(argv[i], "--no-notifier") != 0;
        offerSeat = offerSeat && std::strcmp(argv[i], "--no-seat") != 0;
    }
    Compositor compositor;
    compositor.display = wl_display_create();
    if (wl_display_add_socket(compositor.display, argv[1]) != 0) {
        std::fprintf(stderr, "fake_idle_compositor: cannot listen on %s\n", argv[1]);
        return 1;
    }
    if (offerSeat)
        wl_global_create(compositor.display, &wl_seat_interface, 5, nullptr, bindSeat);
    if (offerNotifier)
        wl_global_create(compositor.display, &ext_idle_notifier_v1_interface, 1, &compositor, bindNotifier);
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor.display), STDIN_FILENO, WL_EVENT_READABLE,
                         readCommands, &compositor);
    say("ready");
    wl_display_run(compositor.display);
    wl_display_destroy_clients(compositor.display);
    wl_display_destroy(compositor.display);
    return 0;
}
