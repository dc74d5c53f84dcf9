// The loopback aliases: getifaddrs and freeifaddrs of this program, over the C library's own, append one
// entry of the loopback interface for each alias.
#include "loopbackalias.h"

#include <QList>

#include <arpa/inet.h>
#include <cstring>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <set>

namespace {

std::mutex aliasMutex;
QList<in_addr_t> aliases;             // under aliasMutex, network byte order
std::set<const ifaddrs *> aliasNodes; // under aliasMutex: the entries handed out, freed by freeifaddrs

// One appended entry with what it points at.
struct AliasNode
{
    ifaddrs entry{};
    sockaddr_in address{};
    sockaddr_in netmask{};
    char name[IF_NAMESIZE + 1] = {};
};

using GetIfAddrs = int (*)(ifaddrs **);
using FreeIfAddrs = void (*)(ifaddrs *);

GetIfAddrs RealGetIfAddrs()
{
    static const auto real = reinterpret_cast<GetIfAddrs>(dlsym(RTLD_NEXT, "getifaddrs"));
    return real;
}

FreeIfAddrs RealFreeIfAddrs()
{
    static const auto real = reinterpret_cast<FreeIfAddrs>(dlsym(RTLD_NEXT, "freeifaddrs"));
    return real;
}

bool IsAlias(const ifaddrs *entry)
{
    std::lock_guard<std::mutex> lock(aliasMutex);
    return aliasNodes.count(entry) != 0;
}

const ifaddrs *LoopbackEntry(const ifaddrs *list)
{
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next)
        if ((entry->ifa_flags & IFF_LOOPBACK) && (entry->ifa_flags & IFF_UP) && entry->ifa_addr &&
            entry->ifa_addr->sa_family == AF_INET && entry->ifa_name)
            return entry;
    return nullptr;
}

// The entries of the aliases, shaped as the kernel lists the loopback interface's own address: the
// same name and flags, a /8 netmask, the peer address its own (so no subnet broadcast is bound).
ifaddrs *AliasEntries(const ifaddrs *loopback)
{
    std::lock_guard<std::mutex> lock(aliasMutex);
    ifaddrs *first = nullptr;
    ifaddrs **link = &first;
    for (const in_addr_t alias : aliases) {
        auto *node = new AliasNode;
        node->address.sin_family = AF_INET;
        node->address.sin_addr.s_addr = alias;
        node->netmask.sin_family = AF_INET;
        node->netmask.sin_addr.s_addr = htonl(0xff000000u);
        std::strncpy(node->name, loopback->ifa_name, IF_NAMESIZE);
        node->entry.ifa_name = node->name;
        node->entry.ifa_flags = loopback->ifa_flags;
        node->entry.ifa_addr = reinterpret_cast<sockaddr *>(&node->address);
        node->entry.ifa_netmask = reinterpret_cast<sockaddr *>(&node->netmask);
        node->entry.ifa_broadaddr = reinterpret_cast<sockaddr *>(&node->address);
        aliasNodes.insert(&node->entry);
        *link = &node->entry;
        link = &node->entry.ifa_next;
    }
    return first;
}

void FreeAliasEntries(ifaddrs *entry)
{
    while (entry) {
        ifaddrs *next = entry->ifa_next;
        {
            std::lock_guard<std::mutex> lock(aliasMutex);
            aliasNodes.erase(entry);
        }
        // `entry` is the first member of its node.
        delete reinterpret_cast<AliasNode *>(entry);
        entry = next;
    }
}

}  // namespace

bool LoopbackAlias::Add(const QByteArray &address)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, address.constData(), &parsed) != 1 || (ntohl(parsed.s_addr) >> 24) != 127)
        return false;
    ifaddrs *list = nullptr;
    if (!RealGetIfAddrs() || RealGetIfAddrs()(&list) != 0)
        return false;
    const ifaddrs *loopback = LoopbackEntry(list);
    bool listed = false;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next)
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<const sockaddr_in *>(entry->ifa_addr)->sin_addr.s_addr == parsed.s_addr)
            listed = true;
    RealFreeIfAddrs()(list);
    if (!loopback)
        return false;
    std::lock_guard<std::mutex> lock(aliasMutex);
    if (!listed && !aliases.contains(parsed.s_addr))
        aliases << parsed.s_addr;
    return true;
}

// Called by the GenICam library (and anyone else in this program) instead of the C library's own.
extern "C" int getifaddrs(ifaddrs **list) noexcept
{
    const GetIfAddrs real = RealGetIfAddrs();
    if (!real)
        return -1;
    const int result = real(list);
    if (result != 0)
        return result;
    const ifaddrs *loopback = LoopbackEntry(*list);
    if (!loopback)
        return 0;
    ifaddrs **end = list;
    while (*end)
        end = &(*end)->ifa_next;
    *end = AliasEntries(loopback);
    return 0;
}

extern "C" void freeifaddrs(ifaddrs *list) noexcept
{
    // The aliases follow the C library's entries: cut them off before it frees its own.
    if (list && IsAlias(list)) {
        FreeAliasEntries(list);
        return;
    }
    for (ifaddrs *entry = list; entry; entry = entry->ifa_next)
        if (entry->ifa_next && IsAlias(entry->ifa_next)) {
            FreeAliasEntries(entry->ifa_next);
            entry->ifa_next = nullptr;
            break;
        }
    if (list && RealFreeIfAddrs())
        RealFreeIfAddrs()(list);
}
