<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>(Run from a terminal: these answers come from the desktop session's settings, which apply to the app as well.)</source>
            <translation>(터미널에서 실행: 이 결과는 데스크톱 세션의 설정에서 나온 것이며 앱에도 똑같이 적용됩니다.)</translation>
        </message>
        <message>
            <source>Offline translation</source>
            <translation>오프라인 번역</translation>
        </message>
        <message>
            <source>%1$@ is not installed</source>
            <translation>%1$@이(가) 설치되어 있지 않습니다</translation>
        </message>
        <message>
            <source>%1$@, or use the DeepL or LLM backend for this pair.</source>
            <translation>%1$@. 또는 이 언어 쌍에는 DeepL 또는 LLM 백엔드를 사용하세요.</translation>
        </message>
        <message>
            <source>Install the pair's language data, or use the DeepL or LLM backend for this pair.</source>
            <translation>이 언어 쌍의 언어 데이터를 설치하거나 DeepL 또는 LLM 백엔드를 사용하세요.</translation>
        </message>
        <message>
            <source>%1$@ has no language data for this pair on this system; use the DeepL or LLM backend for it.</source>
            <translation>이 시스템의 %1$@에는 이 언어 쌍의 언어 데이터가 없습니다. DeepL 또는 LLM 백엔드를 사용하세요.</translation>
        </message>
        <message>
            <source>English → Simplified Chinese: %1$@. %2$@</source>
            <translation>영어 → 중국어 간체: %1$@. %2$@</translation>
        </message>
        <message>
            <source>Language detection</source>
            <translation>언어 감지</translation>
        </message>
        <message>
            <source>Chinese, English, and Japanese detected correctly</source>
            <translation>중국어, 영어, 일본어를 올바르게 감지했습니다</translation>
        </message>
        <message>
            <source>Incorrect detections: %1$@</source>
            <translation>잘못된 감지: %1$@</translation>
        </message>
        <message>
            <source>Chunker</source>
            <translation>청크 분할기</translation>
        </message>
        <message>
            <source>Content was lost while splitting into chunks</source>
            <translation>청크로 나누는 중에 내용이 손실되었습니다</translation>
        </message>
        <message>
            <source>Rejoined item count does not match: %1$@/%2$@</source>
            <translation>다시 합친 항목 수가 일치하지 않습니다: %1$@/%2$@</translation>
        </message>
        <message>
            <source>%1$@ blocks → %2$@ lines → %3$@ requests; rejoined correctly</source>
            <translation>블록 %1$@개 → 줄 %2$@개 → 요청 %3$@개, 올바르게 다시 합쳐졌습니다</translation>
        </message>
        <message>
            <source>LLM numbered-response parser</source>
            <translation>LLM 번호 응답 파서</translation>
        </message>
        <message>
            <source>Input “%1$@” parsed as %2$@</source>
            <translation>입력 “%1$@”의 파싱 결과: %2$@</translation>
        </message>
        <message>
            <source>All four common response formats parsed correctly</source>
            <translation>일반적인 응답 형식 네 가지를 모두 올바르게 파싱했습니다</translation>
        </message>
        <message>
            <source>Frontmost app detection</source>
            <translation>맨 앞 앱 감지</translation>
        </message>
        <message>
            <source>Could not identify the frontmost app</source>
            <translation>맨 앞 앱을 확인할 수 없습니다</translation>
        </message>
        <message>
            <source>; browser scripting available (%1$@)</source>
            <translation>; 브라우저 스크립트 사용 가능 (%1$@)</translation>
        </message>
        <message>
            <source>; using Accessibility/OCR</source>
            <translation>; 손쉬운 사용/OCR 사용</translation>
        </message>
        <message>
            <source>Granted</source>
            <translation>허용됨</translation>
        </message>
        <message>
            <source>Not granted (Accessibility capture unavailable)</source>
            <translation>허용되지 않음 (손쉬운 사용 캡처를 사용할 수 없음)</translation>
        </message>
        <message>
            <source>Accessibility permission</source>
            <translation>손쉬운 사용 권한</translation>
        </message>
        <message>
            <source>Not granted (OCR unavailable)</source>
            <translation>허용되지 않음 (OCR을 사용할 수 없음)</translation>
        </message>
        <message>
            <source>Screen recording permission</source>
            <translation>화면 기록 권한</translation>
        </message>
        <message>
            <source>Language catalog entry is missing</source>
            <translation>언어 카탈로그 항목이 없습니다</translation>
        </message>
        <message>
            <source>Offline translation check failed: %1$@</source>
            <translation>오프라인 번역 확인 실패: %1$@</translation>
        </message>
        <message>
            <source>Translation returned no text</source>
            <translation>번역 결과에 텍스트가 없습니다</translation>
        </message>
        <message>
            <source>English → Simplified Chinese: %1$@</source>
            <translation>영어 → 중국어 간체: %1$@</translation>
        </message>
        <message>
            <source>Veltora Pro self-test report</source>
            <translation>Veltora Pro 자체 점검 보고서</translation>
        </message>
        <message>
            <source>All checks passed</source>
            <translation>모든 점검을 통과했습니다</translation>
        </message>
        <message>
            <source>%1$@ checks failed</source>
            <translation>점검 %1$@개 실패</translation>
        </message>
        <message>
            <source>PASS</source>
            <translation>통과</translation>
        </message>
        <message>
            <source>FAIL</source>
            <translation>실패</translation>
        </message>
        <message>
            <source>%1$@ not available on this system</source>
            <translation>%1$@개는 이 시스템에서 사용할 수 없음</translation>
        </message>
        <message>
            <source>N/A</source>
            <translation>사용 불가</translation>
        </message>
    </context>
</TS>
