<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>View original</source>
            <translation>원문 보기</translation>
        </message>
        <message>
            <source>Hover to translate</source>
            <translation>마우스를 올려 번역</translation>
        </message>
        <message>
            <source>Prepare the currently visible page, hover to view the translation directly</source>
            <translation>현재 보이는 페이지를 준비하고, 마우스를 올리면 번역문을 바로 볼 수 있습니다</translation>
        </message>
        <message>
            <source>Reading currently visible page...</source>
            <translation>현재 보이는 페이지를 읽는 중...</translation>
        </message>
        <message>
            <source>Document translation completed</source>
            <translation>문서 번역이 종료되었습니다</translation>
        </message>
        <message>
            <source>Please open the document first and allow accessibility to read the current window.</source>
            <translation>먼저 문서를 열고 손쉬운 사용에서 현재 창을 읽도록 허용하세요.</translation>
        </message>
        <message>
            <source>No text was recognized on the currently visible page. Please scroll to the text and try again.</source>
            <translation>현재 보이는 페이지에서 텍스트를 인식하지 못했습니다. 본문으로 스크롤한 후 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Screen recording permission is required. Click Retry after authorization.</source>
            <translation>화면 기록 권한이 필요합니다. 권한을 허용한 후 다시 시도를 클릭하세요.</translation>
        </message>
        <message>
            <source>Automatic updates have been paused · Click to refresh the current page</source>
            <translation>자동 업데이트가 일시 중지됨 · 클릭하여 현재 페이지 새로 고침</translation>
        </message>
        <message>
            <source>Page changes, preparing to update the currently visible content...</source>
            <translation>페이지가 바뀌었습니다. 현재 보이는 내용을 업데이트할 준비 중...</translation>
        </message>
        <message>
            <source>The page has changed · Click to refresh the current page</source>
            <translation>페이지가 바뀌었습니다 · 클릭하여 현재 페이지 새로 고침</translation>
        </message>
        <message>
            <source>Translate current page</source>
            <translation>현재 페이지 번역</translation>
        </message>
        <message>
            <source>Preparing translation...</source>
            <translation>번역 준비 중...</translation>
        </message>
        <message>
            <source>Prepare translation · 0 / %1$@ paragraph</source>
            <translation>번역 준비 · 0 / %1$@ 단락</translation>
        </message>
        <message>
            <source>Prepare translation · %1$@ / %2$@ paragraph · Completed content can be viewed by hovering</source>
            <translation>번역 준비 · %1$@ / %2$@ 단락 · 완료된 내용은 마우스를 올려 볼 수 있습니다</translation>
        </message>
        <message>
            <source>Some content is not completed:</source>
            <translation>일부 내용이 완료되지 않았습니다: </translation>
        </message>
        <message>
            <source>The currently visible page is ready · %1$@ paragraph · Hover to view the translation directly</source>
            <translation>현재 보이는 페이지가 준비되었습니다 · %1$@ 단락 · 마우스를 올려 번역문 바로 보기</translation>
        </message>
        <message>
            <source>Toggle hover and current page translation in the document control bar.</source>
            <translation>문서 제어 막대에서 마우스 올려 번역과 현재 페이지 번역을 전환합니다.</translation>
        </message>
        <message>
            <source>The currently visible page has %1$@ segment translation prepared.</source>
            <translation>현재 보이는 페이지의 %1$@개 단락 번역이 준비되었습니다.</translation>
        </message>
        <message>
            <source>Documentation</source>
            <translation>문서</translation>
        </message>
        <message>
            <source>· Currently visible pages</source>
            <translation>· 현재 보이는 페이지</translation>
        </message>
        <message>
            <source>(part of the content)</source>
            <translation>(내용 일부)</translation>
        </message>
    </context>
</TS>
