// Component identifiers, the component table and the multicast plan of own
// components.

#include <cstdio>
#include <cstring>

#include "Wire.h"
#include "shurelink/AcnStack.h"

namespace shurelink::acn {

bool Cid::isNull() const
{
    for (auto b : bytes)
        if (b)
            return false;
    return true;
}

std::string cidToText(const Cid& cid)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += digits[cid.bytes[i] >> 4];
        text += digits[cid.bytes[i] & 0xF];
        if (i == 3 || i == 5 || i == 7 || i == 9)
            text += '-';
    }
    return text;
}

namespace {
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

int cidFromText(const char* text, Cid& out)
{
    std::size_t written = 0;
    const char* p = text;
    while (written < 16) {
        if (*p == '-') {
            ++p;
            continue;
        }
        const int high = hexValue(p[0]);
        const int low = high < 0 ? -1 : hexValue(p[1]);
        if (high < 0 || low < 0) {
            for (std::size_t i = written; i < 16; ++i)
                out.bytes[i] = 0;
            return -1;
        }
        out.bytes[written++] = std::uint8_t(high * 16 + low);
        p += 2;
    }
    return 0;
}

bool parseIpv4(const std::string& text, std::uint32_t& out)
{
    std::uint32_t value = 0;
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        const std::size_t begin = i;
        std::uint32_t part = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            part = part * 10 + std::uint32_t(text[i] - '0');
            if (part > 255)
                return false;
            ++i;
        }
        const std::size_t digits = i - begin;
        if (digits == 0 || (digits > 1 && text[begin] == '0'))
            return false;
        value = (value << 8) | part;
        ++parts;
        if (i == text.size())
            break;
        if (text[i] != '.' || parts == 4)
            return false;
        ++i;
    }
    if (parts != 4)
        return false;
    out = value;
    return true;
}

std::string ipv4ToText(std::uint32_t ip)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF);
    return text;
}

Component* Stack::sdtFindComponent(const Cid& cid)
{
    for (Component* c = components_head_; c; c = c->next)
        if (c->cid == cid)
            return c;
    return nullptr;
}

Component* Stack::sdtAddComponent(const Cid* cid, const Cid* dcid, bool local, std::int32_t role)
{
    std::lock_guard guard(lock_);
    if (cid && !cid->isNull())
        if (Component* existing = sdtFindComponent(*cid))
            return existing;
    Component* record = nullptr;
    for (auto& c : components_)
        if (!c.inUse) {
            record = &c;
            break;
        }
    if (!record)
        return nullptr;
    *record = Component{};
    record->inUse = true;
    if (cid)
        record->cid = *cid;
    if (dcid)
        record->dcid = *dcid;
    record->role = role;
    record->local = local;
    record->next = components_head_;
    components_head_ = record;
    if (local) {
        multicastBase_ = 0xEFC00000u + ((adapterAddress_ & 0xFF) << 10);
        const auto& b = record->cid.bytes;
        const std::uint32_t head = wire::get32(b.data());
        const std::uint16_t tail = wire::get16(b.data() + 14);
        record->multicastCounter = std::uint16_t((head ^ tail) & 0x3FF);
    }
    return record;
}

Component* Stack::sdtRemoveComponent(Component* component)
{
    std::lock_guard guard(lock_);
    if (!component)
        return nullptr;
    Component** link = &components_head_;
    while (*link && *link != component)
        link = &(*link)->next;
    if (!*link)
        return nullptr;
    for (Component* c = components_head_; c; c = c->next)
        for (Channel* ch = c->channels; ch; ch = ch->next)
            for (Member* m = ch->members; m; m = m->next)
                if (m->component == component) {
                    freeMember(ch, m);
                    break;
                }
    while (component->channels)
        removeChannel(component->channels);
    while (component->sessions)
        freeSession(component, component->sessions);
    for (auto& r : retention_)
        if (r.inUse && r.owner == component)
            releaseRetention(&r);
    for (Component* c = components_head_; c; c = c->next)
        for (Channel* ch = c->channels; ch; ch = ch->next)
            for (ClientQueue** link = &ch->queue; *link;) {
                ClientQueue* q = *link;
                if (q->destination == component) {
                    *link = q->next;
                    *q = ClientQueue{};
                } else {
                    link = &q->next;
                }
            }
    *link = component->next;
    Component* following = *link ? *link : components_head_;
    *component = Component{};
    return following;
}

}  // namespace shurelink::acn
