#pragma once
// One MQTT 5 connection (libmosquitto) with its network thread. What the
// broker sends is queued and handed to the owner on the main thread, by
// Poll() or, when a notifier is set, right after the thread queued it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;

namespace Engine::Net {

class MqttClient {
public:
    enum class EventKind { Connected, ConnectFailed, Disconnected, Message, Subscribed };
    struct Event {
        EventKind kind = EventKind::Message;
        int code = 0;  // connect / disconnect reason
        std::string topic;
        std::string payload;
        bool retained = false;
        int64_t arrivedMicros = 0;  // wall clock when the network thread took it
    };

    explicit MqttClient(const std::string& clientId);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // Before Connect: the message the broker publishes when this connection drops.
    void SetWill(const std::string& topic, const std::string& payload, int qos, bool retain);
    // Starts connecting on the network thread; the outcome arrives as an event.
    bool Connect(const std::string& host, int port, const std::string& user, const std::string& password,
                 int keepAliveSeconds);
    bool Subscribe(const std::string& topicFilter, int qos);
    bool Publish(const std::string& topic, const std::string& payload, int qos, bool retain);
    // Leaves cleanly (no will) and stops the network thread; safe to call twice.
    void Disconnect();
    // Drops the connection without a clean goodbye: the broker publishes the will.
    void Abort();

    // Any thread may call this; it runs once per batch of new events.
    void SetNotifier(std::function<void()> notify);
    std::vector<Event> Poll();

    // Messages larger than this are dropped before they are queued.
    static constexpr size_t kMaxPayload = 64 * 1024;

private:
    struct Shared {
        std::mutex mutex;
        std::vector<Event> events;
        std::function<void()> notify;
    };
    static void OnConnect(mosquitto*, void* self, int rc, int flags, const void* props);
    static void OnDisconnect(mosquitto*, void* self, int rc, const void* props);
    static void OnMessage(mosquitto*, void* self, const void* message, const void* props);
    static void OnSubscribe(mosquitto*, void* self, int mid, int count, const int* granted, const void* props);
    void Push(Event e);
    void Stop(bool clean);

    mosquitto* mosq_ = nullptr;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    bool looping_ = false;
};

}  // namespace Engine::Net
