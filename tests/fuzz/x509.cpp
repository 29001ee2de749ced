// Compiled here, so that the fuzzer sees its branches.
#include "domain/X509.cpp"
#include "domain/CertificateText.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pelorin::X509::parse({data, qsizetype(size)});
    return 0;
}
