#pragma once
// The error vocabulary of the C++ layers: a Status (ok, or a code and a
// message) and a Result<T> that holds either a value or a failed Status.
// Neither throws; C exports turn them into bool plus an error text.

#include <string>
#include <utility>
#include <variant>

namespace tw {

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status ok() { return {}; }
    static Status error(std::string message, int code = -1) { return Status(code, std::move(message)); }

    bool isOk() const { return m_code == 0; }
    explicit operator bool() const { return isOk(); }
    // Zero when ok; otherwise the layer's own code (an errno, a Windows error code, ...), -1 when none applies.
    int code() const { return m_code; }
    const std::string& message() const { return m_message; }

private:
    Status(int code, std::string message)
        : m_code(code == 0 ? -1 : code)
        , m_message(std::move(message))
    {
    }

    int m_code = 0;
    std::string m_message;
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::move(value))
    {
    }
    // `status` must be a failure.
    Result(Status status)
        : m_state(std::move(status))
    {
    }

    bool isOk() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return isOk(); }

    // Only on success.
    T& value() & { return std::get<T>(m_state); }
    const T& value() const& { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    Status status() const { return isOk() ? Status::ok() : std::get<Status>(m_state); }

private:
    std::variant<T, Status> m_state;
};

} // namespace tw
