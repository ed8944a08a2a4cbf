<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source> segments</source>
            <translation> 세그먼트</translation>
        </message>
        <message>
            <source>. Changing it retranslates the current page.</source>
            <translation>. 변경하면 현재 페이지를 다시 번역합니다.</translation>
        </message>
        <message>
            <source>Auto for site</source>
            <translation>이 사이트 자동</translation>
        </message>
        <message>
            <source>Bilingual</source>
            <translation>이중 언어</translation>
        </message>
        <message>
            <source>Blur</source>
            <translation>흐림</translation>
        </message>
        <message>
            <source>Choose language</source>
            <translation>언어 선택</translation>
        </message>
        <message>
            <source>Click to expand; drag to move</source>
            <translation>클릭하여 펼치기, 드래그하여 이동</translation>
        </message>
        <message>
            <source>Connecting to translation service</source>
            <translation>번역 서비스에 연결하는 중</translation>
        </message>
        <message>
            <source>Drag to move the toolbar</source>
            <translation>드래그하여 도구 막대 이동</translation>
        </message>
        <message>
            <source>Hide toolbar and keep current page view</source>
            <translation>도구 막대를 숨기고 현재 페이지 보기 유지</translation>
        </message>
        <message>
            <source>Hide toolbar and keep translated text</source>
            <translation>도구 막대를 숨기고 번역 유지</translation>
        </message>
        <message>
            <source>Hide translation toolbar</source>
            <translation>번역 도구 막대 숨기기</translation>
        </message>
        <message>
            <source>Hover</source>
            <translation>호버</translation>
        </message>
        <message>
            <source>Hover or click to reveal the translation</source>
            <translation>마우스를 올리거나 클릭하여 번역 보기</translation>
        </message>
        <message>
            <source>Keep existing translations and pause new content</source>
            <translation>기존 번역을 유지하고 새 콘텐츠 번역 일시 중지</translation>
        </message>
        <message>
            <source>Keep the original page and hover over text to see the translation</source>
            <translation>원본 페이지를 유지하고 텍스트에 마우스를 올려 번역 보기</translation>
        </message>
        <message>
            <source>Veltora Pro web translation</source>
            <translation>Veltora Pro 웹 번역</translation>
        </message>
        <message>
            <source>Minimize to a corner capsule; click to expand</source>
            <translation>모서리 캡슐로 최소화, 클릭하여 펼치기</translation>
        </message>
        <message>
            <source>Minimize translation toolbar</source>
            <translation>번역 도구 막대 최소화</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>끔</translation>
        </message>
        <message>
            <source>On</source>
            <translation>켬</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>원문</translation>
        </message>
        <message>
            <source>Page changed.</source>
            <translation>페이지가 변경되었습니다.</translation>
        </message>
        <message>
            <source>Page, tab, or target language changed.</source>
            <translation>페이지, 탭 또는 대상 언어가 변경되었습니다.</translation>
        </message>
        <message>
            <source>Pause new</source>
            <translation>새 콘텐츠 일시 중지</translation>
        </message>
        <message>
            <source>Reading page again…</source>
            <translation>페이지를 다시 읽는 중…</translation>
        </message>
        <message>
            <source>Reading page…</source>
            <translation>페이지를 읽는 중…</translation>
        </message>
        <message>
            <source>Resume new</source>
            <translation>새 콘텐츠 재개</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>다시 시도</translation>
        </message>
        <message>
            <source>Set whether to translate this site automatically next time</source>
            <translation>다음에 이 사이트를 자동으로 번역할지 설정</translation>
        </message>
        <message>
            <source>Show blurred translation beside original; hover or click to reveal</source>
            <translation>원문 옆에 흐린 번역 표시, 마우스를 올리거나 클릭하여 보기</translation>
        </message>
        <message>
            <source>Show original and translation together on the page</source>
            <translation>원문과 번역을 페이지에 함께 표시</translation>
        </message>
        <message>
            <source>Show translated text in the original page layout</source>
            <translation>원래 페이지 레이아웃에 번역 표시</translation>
        </message>
        <message>
            <source>Summarize</source>
            <translation>요약</translation>
        </message>
        <message>
            <source>Summarize the current page and view the result alongside it</source>
            <translation>현재 페이지를 요약하고 결과를 옆에서 보기</translation>
        </message>
        <message>
            <source>Target language</source>
            <translation>대상 언어</translation>
        </message>
        <message>
            <source>Target language changed.</source>
            <translation>대상 언어가 변경되었습니다.</translation>
        </message>
        <message>
            <source>Target language: </source>
            <translation>대상 언어: </translation>
        </message>
        <message>
            <source>Translate again</source>
            <translation>다시 번역</translation>
        </message>
        <message>
            <source>Translate the current page again</source>
            <translation>현재 페이지 다시 번역</translation>
        </message>
        <message>
            <source>Translated text appears directly on the page</source>
            <translation>번역이 페이지에 바로 표시됩니다</translation>
        </message>
        <message>
            <source>Translating to </source>
            <translation>번역 중: </translation>
        </message>
        <message>
            <source>Translating · </source>
            <translation>번역 중 · </translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>번역</translation>
        </message>
        <message>
            <source>Translation complete · </source>
            <translation>번역 완료 · </translation>
        </message>
        <message>
            <source>Translation display mode</source>
            <translation>번역 표시 방식</translation>
        </message>
        <message>
            <source>Translation failed</source>
            <translation>번역 실패</translation>
        </message>
        <message>
            <source>Translation paused · </source>
            <translation>번역 일시 중지됨 · </translation>
        </message>
        <message>
            <source>Translation progress</source>
            <translation>번역 진행률</translation>
        </message>
        <message>
            <source>View the original page; switch back to translation anytime</source>
            <translation>원본 페이지 보기, 언제든 번역으로 전환 가능</translation>
        </message>
        <message>
            <source>Viewing original · translated </source>
            <translation>원문 보기 중 · 번역됨 </translation>
        </message>
    </context>
</TS>
