#include "diagnostics/ServiceNames.h"

#include "platform/Socket.h"

namespace pelorin {

const QMap<quint16, QString>& serviceNames()
{
    // clang-format off
    static const QMap<quint16, QString> names{
        {20, "FTP data"}, {21, "FTP"}, {22, "SSH"}, {23, "Telnet"},
        {25, "SMTP"}, {53, "DNS"}, {67, "DHCP"}, {80, "HTTP"},
        {88, "Kerberos"}, {110, "POP3"}, {111, "RPC"}, {123, "NTP"},
        {135, "MS RPC"}, {137, "NetBIOS"}, {139, "NetBIOS"}, {143, "IMAP"},
        {161, "SNMP"}, {179, "BGP"}, {389, "LDAP"}, {443, "HTTPS"},
        {445, "SMB"}, {465, "SMTPS"}, {500, "IKE"}, {515, "LPD"},
        {548, "AFP"}, {554, "RTSP"}, {587, "SMTP submission"}, {631, "IPP printing"},
        {636, "LDAPS"}, {873, "rsync"}, {993, "IMAPS"}, {995, "POP3S"},
        {1080, "SOCKS"}, {1194, "OpenVPN"}, {1433, "SQL Server"}, {1521, "Oracle"},
        {1723, "PPTP"}, {1883, "MQTT"}, {2049, "NFS"}, {2375, "Docker"},
        {2376, "Docker TLS"}, {3000, "Dev server"}, {3128, "Squid proxy"}, {3306, "MySQL"},
        {3389, "Remote Desktop"}, {3478, "STUN"}, {4443, "HTTPS alt"}, {5000, "UPnP / AirPlay"},
        {5060, "SIP"}, {5061, "SIP TLS"}, {5222, "XMPP"}, {5353, "mDNS"},
        {5432, "PostgreSQL"}, {5672, "AMQP"}, {5900, "VNC / Screen Sharing"}, {5985, "WinRM"},
        {6379, "Redis"}, {6443, "Kubernetes API"}, {7000, "AirPlay"}, {8000, "HTTP alt"},
        {8008, "HTTP alt"}, {8080, "HTTP proxy"}, {8081, "HTTP alt"}, {8443, "HTTPS alt"},
        {8883, "MQTT TLS"}, {8888, "HTTP alt"}, {9000, "HTTP alt"}, {9090, "Prometheus"},
        {9100, "Printer (JetDirect)"}, {9200, "Elasticsearch"}, {9418, "Git"}, {11211, "Memcached"},
        {25565, "Minecraft"}, {27017, "MongoDB"}, {32400, "Plex"}, {51820, "WireGuard"},
    };
    // clang-format on
    return names;
}

QString serviceName(quint16 port)
{
    if (serviceNames().contains(port))
        return serviceNames()[port];
    const auto registered = Socket::serviceName(port);
    return registered ? registered->toUpper() : "Unknown";
}

} // namespace pelorin
