#ifndef QVR_TESTS_SUPPORT_SHADOW_MEMORY_H_
#define QVR_TESTS_SUPPORT_SHADOW_MEMORY_H_

// 1 in a build with AddressSanitizer or ThreadSanitizer, else 0. Both keep
// shadow memory, which cannot live under a memory limit, and both bring
// their own malloc, which a test cannot replace.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QVR_SHADOW_MEMORY_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QVR_SHADOW_MEMORY_BUILD 1
#endif
#endif
#ifndef QVR_SHADOW_MEMORY_BUILD
#define QVR_SHADOW_MEMORY_BUILD 0
#endif

#endif  // QVR_TESTS_SUPPORT_SHADOW_MEMORY_H_
