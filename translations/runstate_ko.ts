<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current application quick translation</source>
            <translation>현재 앱 빠른 번역</translation>
        </message>
        <message>
            <source>Select the text or focus input box and click Action.</source>
            <translation>텍스트를 선택하거나 입력란에 포커스를 둔 뒤 동작을 클릭하세요.</translation>
        </message>
        <message>
            <source>Open results overlay</source>
            <translation>결과 오버레이 열기</translation>
        </message>
        <message>
            <source>Canceled, can start again.</source>
            <translation>취소되었습니다. 다시 시작할 수 있습니다.</translation>
        </message>
        <message>
            <source>Accessibility (AX)</source>
            <translation>손쉬운 사용(AX)</translation>
        </message>
        <message>
            <source>Screen OCR</source>
            <translation>화면 OCR</translation>
        </message>
        <message>
            <source>Original document</source>
            <translation>원본 문서</translation>
        </message>
        <message>
            <source>Restore current web page</source>
            <translation>현재 웹 페이지 복원</translation>
        </message>
        <message>
            <source>Summarize current content</source>
            <translation>현재 내용 요약</translation>
        </message>
        <message>
            <source>Translate current content</source>
            <translation>현재 내용 번역</translation>
        </message>
        <message>
            <source>Screens and apps</source>
            <translation>화면 및 앱</translation>
        </message>
        <message>
            <source>Page results</source>
            <translation>페이지 결과</translation>
        </message>
        <message>
            <source>Document translation</source>
            <translation>문서 번역</translation>
        </message>
        <message>
            <source>Live subtitles</source>
            <translation>실시간 자막</translation>
        </message>
        <message>
            <source>AI assistant</source>
            <translation>AI 어시스턴트</translation>
        </message>
        <message>
            <source>Account</source>
            <translation>계정</translation>
        </message>
        <message>
            <source>General</source>
            <translation>일반</translation>
        </message>
        <message>
            <source>Translation backend</source>
            <translation>번역 백엔드</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>캡처</translation>
        </message>
        <message>
            <source>Keyboard shortcuts</source>
            <translation>키보드 단축키</translation>
        </message>
        <message>
            <source>Permissions &amp; about</source>
            <translation>권한 및 정보</translation>
        </message>
        <message>
            <source>Translate</source>
            <translation>번역</translation>
        </message>
        <message>
            <source>Summary</source>
            <translation>요약</translation>
        </message>
        <message>
            <source>Side by side</source>
            <translation>나란히 보기</translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>번역문</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>원문</translation>
        </message>
        <message>
            <source>This action is not available in this version.</source>
            <translation>이 버전에서는 이 작업을 사용할 수 없습니다.</translation>
        </message>
        <message>
            <source>Reading current window…</source>
            <translation>현재 창을 읽는 중…</translation>
        </message>
        <message>
            <source>The content is too long, the %1$@ paragraph has been omitted (the upper limit can be increased in the settings)</source>
            <translation>내용이 너무 길어 %1$@개 단락을 생략했습니다(설정에서 상한을 늘릴 수 있습니다)</translation>
        </message>
        <message>
            <source>Only grab the currently rendered part, re-fetch after scrolling the page to get more content</source>
            <translation>현재 렌더링된 부분만 가져왔습니다. 페이지를 스크롤한 뒤 다시 가져오면 더 많은 내용을 얻을 수 있습니다</translation>
        </message>
        <message>
            <source>Summary of current content</source>
            <translation>현재 내용 요약본</translation>
        </message>
        <message>
            <source>No summary is generated.</source>
            <translation>요약이 생성되지 않았습니다.</translation>
        </message>
        <message>
            <source>Summary has been generated · You can view the floating layer at any time</source>
            <translation>요약이 생성되었습니다 · 언제든지 오버레이에서 볼 수 있습니다</translation>
        </message>
        <message>
            <source>Current content translation</source>
            <translation>현재 내용 번역 결과</translation>
        </message>
        <message>
            <source>The web translation toolbar reopened without retranslating.
</source>
            <translation>다시 번역하지 않고 웹 번역 도구 막대를 다시 열었습니다.
</translation>
        </message>
        <message>
            <source>Translation is shown on the original page. You can keep reading and interacting.
</source>
            <translation>번역이 원래 페이지에 표시되었습니다. 계속 읽고 조작할 수 있습니다.
</translation>
        </message>
        <message>
            <source>The translation has been displayed on the original web page</source>
            <translation>번역이 원래 웹 페이지에 표시되었습니다</translation>
        </message>
        <message>
            <source>Operation completed · Click to view the results</source>
            <translation>작업 완료 · 클릭하여 결과 보기</translation>
        </message>
        <message>
            <source>Idle: Translate the current page</source>
            <translation>대기 중: 현재 페이지 번역</translation>
        </message>
        <message>
            <source>Reading: %1$@</source>
            <translation>읽는 중: %1$@</translation>
        </message>
        <message>
            <source>Translating · Processed %1$@</source>
            <translation>번역 중 · 처리됨 %1$@</translation>
        </message>
        <message>
            <source>Translating: %1$@</source>
            <translation>번역 중: %1$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segment: %2$@</source>
            <translation>%1$@개 단락 번역됨: %2$@</translation>
        </message>
        <message>
            <source>Failure: %1$@</source>
            <translation>실패: %1$@</translation>
        </message>
        <message>
            <source>An unexpected error occurred.</source>
            <translation>예기치 않은 오류가 발생했습니다.</translation>
        </message>
        <message>
            <source>Translated %1$@ segments: %2$@</source>
            <translation>%1$@개 단락 번역됨: %2$@</translation>
        </message>
        <message>
            <source>Workbench</source>
            <translation>워크벤치</translation>
        </message>
        <message>
            <source>Reading and writing</source>
            <translation>읽기와 쓰기</translation>
        </message>
        <message>
            <source>Web page translation</source>
            <translation>웹 페이지 번역</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>설정</translation>
        </message>
    </context>
</TS>
