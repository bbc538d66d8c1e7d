/*
 * Runs one libmosquitto client on the library's own network thread and turns its callbacks into
 * queued events. A callback builds an Event and passes it to Push, which appends it under the
 * mutex and calls the notifier if the queue was empty; Poll takes the whole queue in one swap.
 * Will and notifier belong before Connect, the notifier because events queued earlier do not
 * trigger it. Stop ends the thread before the destructor frees the client.
 */
#include "engine/net/MqttClient.h"

#include <chrono>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include "engine/Log.h"

namespace Engine::Net {

namespace {
// The static initialiser runs once even if two threads make clients together, so the library is
// set up a single time per process.
void LibraryInit() {
    static const bool done = [] {
        mosquitto_lib_init();
        return true;
    }();
    (void)done;
}
}  // namespace

MqttClient::MqttClient(const std::string& clientId) {
    LibraryInit();
    // Asks for a clean session, so the broker carries no subscriptions over from an earlier
    // connection. The this pointer comes back as self in the callbacks, so the object must stay at
    // its address.
    mosq_ = mosquitto_new(clientId.c_str(), true, this);
    if (!mosq_) {
        Log::Error("MQTT: no client could be made");
        return;
    }
    // Has to be set before connecting: the reason codes and the disconnect with will in Stop
    // belong to version 5.
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    // Poses are small and late ones are worthless: no waiting to fill packets.
    mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);
    // The lambdas bridge the library's property type to the const void* of the handlers, which
    // keeps the library's headers out of MqttClient.h. All four run on the network thread.
    mosquitto_connect_v5_callback_set(
        mosq_, [](mosquitto* m, void* s, int rc, int flags, const mosquitto_property* p) { OnConnect(m, s, rc, flags, p); });
    mosquitto_disconnect_v5_callback_set(
        mosq_, [](mosquitto* m, void* s, int rc, const mosquitto_property* p) { OnDisconnect(m, s, rc, p); });
    mosquitto_message_v5_callback_set(mosq_, [](mosquitto* m, void* s, const mosquitto_message* msg,
                                                const mosquitto_property* p) { OnMessage(m, s, msg, p); });
    mosquitto_subscribe_v5_callback_set(mosq_, [](mosquitto* m, void* s, int mid, int count, const int* granted,
                                                  const mosquitto_property* p) { OnSubscribe(m, s, mid, count, granted, p); });
    // A dropped connection is the room's business (it tells the player), not
    // something to retry behind her back.
    mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
}

MqttClient::~MqttClient() {
    // Must come first: it waits for the network thread, so no callback can still be using the
    // client when it is destroyed.
    Stop(true);
    if (mosq_) mosquitto_destroy(mosq_);
}

void MqttClient::SetWill(const std::string& topic, const std::string& payload, int qos, bool retain) {
    if (mosq_)
        mosquitto_will_set_v5(mosq_, topic.c_str(), static_cast<int>(payload.size()), payload.data(), qos, retain,
                              nullptr);
}

bool MqttClient::Connect(const std::string& host, int port, const std::string& user, const std::string& password,
                         int keepAliveSeconds) {
    if (!mosq_) return false;
    // The credentials travel in the connect packet, so they are set before the connection starts.
    mosquitto_username_pw_set(mosq_, user.c_str(), password.c_str());
    int rc = mosquitto_connect_bind_async(mosq_, host.c_str(), port, keepAliveSeconds, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) {
        Log::Warning(std::string("MQTT: cannot connect: ") + mosquitto_strerror(rc));
        return false;
    }
    if (mosquitto_loop_start(mosq_) != MOSQ_ERR_SUCCESS) return false;
    // Set only once the thread runs; until then Stop has nothing to end.
    looping_ = true;
    return true;
}

// True means the library took the request. The broker's verdict comes later as a Subscribed event.
bool MqttClient::Subscribe(const std::string& topicFilter, int qos) {
    return mosq_ && mosquitto_subscribe_v5(mosq_, nullptr, topicFilter.c_str(), qos, 0, nullptr) == MOSQ_ERR_SUCCESS;
}

// The payload goes by length, so it may hold zero bytes. An empty one with retain set clears the
// topic's retained message.
bool MqttClient::Publish(const std::string& topic, const std::string& payload, int qos, bool retain) {
    return mosq_ && mosquitto_publish_v5(mosq_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                                         payload.data(), qos, retain, nullptr) == MOSQ_ERR_SUCCESS;
}

void MqttClient::Stop(bool clean) {
    if (!mosq_ || !looping_) return;
    // A normal disconnection makes the broker discard the will; the other reason code asks it to
    // publish the will.
    if (clean)
        mosquitto_disconnect_v5(mosq_, MQTT_RC_NORMAL_DISCONNECTION, nullptr);
    else
        mosquitto_disconnect_v5(mosq_, MQTT_RC_DISCONNECT_WITH_WILL_MSG, nullptr);
    // With false this waits for the thread to finish by itself, which it does only after a
    // disconnect, hence the order.
    mosquitto_loop_stop(mosq_, false);
    looping_ = false;
}

void MqttClient::Disconnect() { Stop(true); }
void MqttClient::Abort() { Stop(false); }

void MqttClient::SetNotifier(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->notify = std::move(notify);
}

std::vector<MqttClient::Event> MqttClient::Poll() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::vector<Event> out;
    // Emptying the queue also re-arms the notifier, as Push calls it only for the first event in
    // an empty queue.
    out.swap(shared_->events);
    return out;
}

void MqttClient::Push(Event e) {
    std::function<void()> notify;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        bool first = shared_->events.empty();
        shared_->events.push_back(std::move(e));
        // Three messages that arrive before the next Poll give one call, not three.
        if (first) notify = shared_->notify;
    }
    // Called outside the lock, because a notifier that polls at once would otherwise deadlock on
    // the same mutex.
    if (notify) notify();
}

void MqttClient::OnConnect(mosquitto*, void* self, int rc, int, const void*) {
    Event e;
    e.kind = rc == 0 ? EventKind::Connected : EventKind::ConnectFailed;
    e.code = rc;
    static_cast<MqttClient*>(self)->Push(std::move(e));
}

void MqttClient::OnDisconnect(mosquitto*, void* self, int rc, const void*) {
    Event e;
    e.kind = EventKind::Disconnected;
    e.code = rc;
    static_cast<MqttClient*>(self)->Push(std::move(e));
}

void MqttClient::OnMessage(mosquitto*, void* self, const void* message, const void*) {
    auto* msg = static_cast<const mosquitto_message*>(message);
    // A payload of exactly 65536 bytes still passes.
    if (!msg->topic || msg->payloadlen < 0 || static_cast<size_t>(msg->payloadlen) > kMaxPayload) return;
    Event e;
    e.kind = EventKind::Message;
    e.topic = msg->topic;
    // An empty payload is still queued as a message: it is how a cleared retained topic shows.
    if (msg->payloadlen > 0) e.payload.assign(static_cast<const char*>(msg->payload), static_cast<size_t>(msg->payloadlen));
    e.retained = msg->retain;
    // Stamped here on the network thread, so time spent waiting in the queue does not count.
    e.arrivedMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    static_cast<MqttClient*>(self)->Push(std::move(e));
}

void MqttClient::OnSubscribe(mosquitto*, void* self, int, int count, const int* granted, const void*) {
    Event e;
    e.kind = EventKind::Subscribed;
    // One filter is sent per request, so the first code is the answer. 0x80 is the lowest failure
    // code and stands in when no answer was given.
    e.code = count > 0 && granted ? granted[0] : 0x80;
    static_cast<MqttClient*>(self)->Push(std::move(e));
}

}  // namespace Engine::Net
