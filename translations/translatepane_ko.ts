<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>⚠️ Switched to %1$@ (last crawl was %2$@) - press %3$@ to crawl again</source>
            <translation>⚠️ %1$@(으)로 전환됨 (마지막 수집: %2$@) - %3$@ 키로 다시 수집</translation>
        </message>
        <message>
            <source>⚠️ The current page is "%1$@" - press %2$@ to re-fetch</source>
            <translation>⚠️ 현재 페이지는 "%1$@" - %2$@ 키로 다시 가져오기</translation>
        </message>
        <message>
            <source>Current alignment: %1$@ · %2$@</source>
            <translation>현재 대상: %1$@ · %2$@</translation>
        </message>
        <message>
            <source>Current alignment: %1$@</source>
            <translation>현재 대상: %1$@</translation>
        </message>
        <message>
            <source>There is currently no foreground application</source>
            <translation>현재 전면 앱이 없습니다</translation>
        </message>
        <message>
            <source>Not translated yet</source>
            <translation>아직 번역하지 않음</translation>
        </message>
        <message>
            <source>%1$@ - Click "Translate current page" or press %2$@ to start</source>
            <translation>%1$@ - "현재 페이지 번역"을 클릭하거나 %2$@ 키를 눌러 시작</translation>
        </message>
        <message>
            <source>Fetching…</source>
            <translation>가져오는 중…</translation>
        </message>
        <message>
            <source>Translating %1$@ segment → %2$@</source>
            <translation>%1$@개 단락 번역 중 → %2$@</translation>
        </message>
        <message>
            <source>Backend %1$@</source>
            <translation>백엔드 %1$@</translation>
        </message>
        <message>
            <source>Completed</source>
            <translation>완료</translation>
        </message>
        <message>
            <source>Summarized %1$@ segment sources · %2$@</source>
            <translation>원문 %1$@개 단락 요약 · %2$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segment · %2$@ · %3$@ %4$@</source>
            <translation>%1$@개 단락 번역됨 · %2$@ · %3$@ %4$@</translation>
        </message>
        <message>
            <source>Failed last time</source>
            <translation>지난번 실패</translation>
        </message>
        <message>
            <source>No content translated yet</source>
            <translation>아직 번역된 내용이 없습니다</translation>
        </message>
        <message>
            <source>No matches</source>
            <translation>일치하는 항목 없음</translation>
        </message>
        <message>
            <source>Change the filter words, or re-crawl the page.</source>
            <translation>필터 단어를 바꾸거나 페이지를 다시 수집하세요.</translation>
        </message>
        <message>
            <source>Translation = in-situ translation within the web page; summary = extract the key points and display them in this window</source>
            <translation>번역 = 웹 페이지 안에서 바로 번역, 요약 = 핵심을 추려 이 창에 표시</translation>
        </message>
        <message>
            <source>More</source>
            <translation>더 보기</translation>
        </message>
        <message>
            <source>Special scenes: in-place comparison (%1$@)/OCR (%2$@)/reduction</source>
            <translation>특수 상황: 제자리 대조(%1$@) / OCR(%2$@) / 복원</translation>
        </message>
        <message>
            <source>Copy original text</source>
            <translation>원문 복사</translation>
        </message>
        <message>
            <source>Copy control</source>
            <translation>대조 복사</translation>
        </message>
        <message>
            <source>Recognition (crawling) mode: Automatic / Browser script / Accessibility / OCR</source>
            <translation>인식(수집) 방식: 자동 / 브라우저 스크립트 / 손쉬운 사용 / OCR</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>필터</translation>
        </message>
        <message>
            <source>Export the entire translation, save it as a separate file and open it</source>
            <translation>전체 번역을 내보내 별도 파일로 저장하고 열기</translation>
        </message>
        <message>
            <source>Translate in the app window without injecting the web page</source>
            <translation>웹 페이지에 삽입하지 않고 앱 창에서 번역</translation>
        </message>
        <message>
            <source>In-situ comparison of web pages: Insert the translation into the web page and read while reading (browser only)</source>
            <translation>웹 페이지 제자리 대조: 번역을 페이지에 넣어 읽으면서 보기 (브라우저 전용)</translation>
        </message>
        <message>
            <source>OCR Translation Window Screenshot Recognition, used for scenes where text cannot be captured</source>
            <translation>OCR 번역: 창 스크린샷을 인식하며, 텍스트를 수집할 수 없을 때 사용</translation>
        </message>
        <message>
            <source>Summarize the current page, extract the key points, and display them in this window (requires LLM backend)</source>
            <translation>현재 페이지를 요약해 핵심을 이 창에 표시 (LLM 백엔드 필요)</translation>
        </message>
        <message>
            <source>Restore the original text of the web page</source>
            <translation>웹 페이지 원문 복원</translation>
        </message>
        <message>
            <source>Web page → translate directly within the web page; non-web page → display in this window (%1$@)</source>
            <translation>웹 페이지 → 페이지 안에서 바로 번역, 그 외 → 이 창에 표시 (%1$@)</translation>
        </message>
        <message>
            <source>Translate this page</source>
            <translation>이 페이지 번역</translation>
        </message>
        <message>
            <source>Click Translate current page above or press %1$@.
For in-page bilingual view press %2$@; if text cannot be captured, press %3$@.</source>
            <translation>위의 "이 페이지 번역"을 클릭하거나 %1$@ 키를 누르세요.
페이지 안 대조 보기는 %2$@, 텍스트를 수집할 수 없으면 %3$@ 키를 누르세요.</translation>
        </message>
        <message>
            <source>Capturing %@…</source>
            <translation>%@ 수집 중…</translation>
        </message>
        <message>
            <source>Page</source>
            <translation>페이지</translation>
        </message>
        <message>
            <source>Translating %2$@ segments to %3$@ using %1$@…</source>
            <translation>%1$@(으)로 %2$@개 단락을 %3$@(으)로 번역 중…</translation>
        </message>
        <message>
            <source>Waiting for %1$@s</source>
            <translation>%1$@초 대기 중</translation>
        </message>
        <message>
            <source>Re-summarize</source>
            <translation>다시 요약</translation>
        </message>
        <message>
            <source>something went wrong</source>
            <translation>문제가 발생했습니다</translation>
        </message>
        <message>
            <source>Try again with OCR</source>
            <translation>OCR로 다시 시도</translation>
        </message>
        <message>
            <source>Open settings</source>
            <translation>설정 열기</translation>
        </message>
        <message>
            <source>Restart the app for permissions to take effect</source>
            <translation>권한을 적용하려면 앱 다시 시작</translation>
        </message>
        <message>
            <source>unknown error</source>
            <translation>알 수 없는 오류</translation>
        </message>
        <message>
            <source>Translating %1$@ segments → %2$@</source>
            <translation>%1$@개 단락 번역 중 → %2$@</translation>
        </message>
        <message>
            <source>Summarized %1$@ segment source · %2$@</source>
            <translation>원문 %1$@개 단락 요약 · %2$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segments · %2$@ · %3$@ %4$@</source>
            <translation>%1$@개 단락 번역됨 · %2$@ · %3$@ %4$@</translation>
        </message>
    </context>
</TS>
