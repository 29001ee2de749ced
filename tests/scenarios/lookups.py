"""The lookup pages in the running program."""

import unittest
import urllib.request

from desktop import Scenario, key, run, type_text, wait_for_focus


def search(text):
    key("ctrl+f")
    type_text(text)
    key("Return")


def entered_texts(app):
    return [element.queryText().getText(0, -1) for _, role, element in app.named() if role == "text"]


class Lookups(Scenario):
    def test_leaving_the_domain_checker_drops_its_report(self):
        app = self.launch("-startTool", "domain", "-q", "held.example.com")
        app.find("TLS 1.3")
        app.click("WHOIS")
        app.find("Look up a domain")
        urllib.request.urlopen("https://example.com/release").close()

        app.click("Domain Checker")
        app.find("Check a domain's health")
        app.click("example.com", "push button")
        app.find("100")
        app.find("Subdomains (4 live / 5)")

    def test_a_certificate_that_is_not_trusted_and_the_keys_of_the_quick_lookup(self):
        app = self.launch("-startTool", "domain", "-q", "oldmid.test")
        app.find("Certificate not trusted: the intermediate “Old Mid” expired on 3 May 2023")
        app.find("Certificate valid for 89 more days")
        app.find("Sandbox Trust (Old Mid)")

        run("Pelorin", "--quick-lookup")
        wait_for_focus("Quick Lookup")
        type_text("example.com")
        app.find("Ctrl+6")
        app.find("Ctrl+M Watch in Infra Monitor", "push button")
        self.assertEqual([text for text in app.texts() if set(text) & set("⌘⌥⌃⇧↩")], [])

    def test_every_page_says_that_it_is_offline_and_recovers(self):
        app = self.launch("-startTool", "ip")
        app.find("Berlin")
        self.addCleanup(run, "uplink", "up")
        run("uplink", "down")
        for title in "WHOIS", "DNS Lookup", "IP Checker":
            app.click(title, "list item")
            app.wait_for_window(title)
            search("example.com")
            app.find("You're offline")
        run("uplink", "up")
        app.find("Lookup failed")
        app.click("Try Again")
        app.find("Amsterdam")

    def test_the_propagation_view_and_its_record_type_survive_a_restart(self):
        app = self.launch("-startTool", "dns", "-q", "example.com")
        app.find("v=spf1 mx -all")
        app.click("Propagation")
        app.click("NS", "radio button")
        app.find("(addresses only)")
        app.quit()

        app = self.launch("-startTool", "dns", "-q", "example.net")
        app.find("ns1.example.net\nns2.example.net")
        app.find("All resolvers agree")

    def test_monitor_opens_the_editor_on_what_was_looked_up(self):
        app = self.launch("-startTool", "domain", "-q", "example.com")
        app.click("Monitor", "push button")
        app.find("New Monitor")
        self.assertIn("https://example.com", entered_texts(app))
        key("Return")
        app.wait_until_gone("New Monitor")

        app.click("Domain Checker")
        app.click("example.com", "push button")
        app.find("Monitored")

        app.click("IP Checker", "list item")
        app.find("Berlin")
        search(" 203.0.113.10 ")
        app.find("Amsterdam")
        app.click("Monitor", "push button")
        app.find("New Monitor")
        self.assertIn("203.0.113.10", entered_texts(app))


unittest.main()
