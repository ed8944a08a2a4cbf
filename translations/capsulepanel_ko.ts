<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Once completed, you can view the results here</source>
            <translation>완료되면 여기에서 결과를 볼 수 있습니다</translation>
        </message>
        <message>
            <source>The operation acts directly on the current content</source>
            <translation>작업은 현재 콘텐츠에 바로 적용됩니다</translation>
        </message>
        <message>
            <source>Resetting…</source>
            <translation>재설정 중…</translation>
        </message>
        <message>
            <source>Repair permissions with one click</source>
            <translation>원클릭으로 권한 복구</translation>
        </message>
        <message>
            <source>The translation is displayed directly on the original web page</source>
            <translation>번역이 원래 웹 페이지에 바로 표시됩니다</translation>
        </message>
        <message>
            <source>Restore web page</source>
            <translation>웹 페이지 복원</translation>
        </message>
        <message>
            <source>Copy results</source>
            <translation>결과 복사</translation>
        </message>
        <message>
            <source>Open automation settings</source>
            <translation>자동화 설정 열기</translation>
        </message>
        <message>
            <source>Re-translate web page</source>
            <translation>웹 페이지 다시 번역</translation>
        </message>
        <message>
            <source>Open application</source>
            <translation>응용 프로그램 열기</translation>
        </message>
        <message>
            <source>Permission settings</source>
            <translation>권한 설정</translation>
        </message>
        <message>
            <source>Restart app</source>
            <translation>앱 다시 시작</translation>
        </message>
        <message>
            <source>Permissions fix</source>
            <translation>권한 복구</translation>
        </message>
        <message>
            <source>Drag panel</source>
            <translation>패널 끌기</translation>
        </message>
        <message>
            <source>Hold down the title bar and drag the panel</source>
            <translation>제목 표시줄을 누른 채 패널을 끄세요</translation>
        </message>
        <message>
            <source>Delineate words</source>
            <translation>단어 선택</translation>
        </message>
        <message>
            <source>Open the selection toolbar</source>
            <translation>선택 도구 모음 열기</translation>
        </message>
        <message>
            <source>Translate the content of the current input box</source>
            <translation>현재 입력란의 내용 번역</translation>
        </message>
        <message>
            <source>Screenshot</source>
            <translation>스크린샷</translation>
        </message>
        <message>
            <source>Frame the screen area and annotate/translate it</source>
            <translation>화면 영역을 선택해 주석/번역</translation>
        </message>
        <message>
            <source>Open clipboard history</source>
            <translation>클립보드 기록 열기</translation>
        </message>
        <message>
            <source>Open full workbench</source>
            <translation>전체 작업대 열기</translation>
        </message>
        <message>
            <source>Collapse into minimalist capsule</source>
            <translation>미니멀 캡슐로 접기</translation>
        </message>
        <message>
            <source>Collapse as alien pet</source>
            <translation>외계인 펫으로 접기</translation>
        </message>
        <message>
            <source>Velto is working</source>
            <translation>Velto가 작업 중입니다</translation>
        </message>
        <message>
            <source>Veltora Pro</source>
            <translation>Veltora Pro</translation>
        </message>
        <message>
            <source>Read control bar</source>
            <translation>읽기 제어 막대</translation>
        </message>
        <message>
            <source>Translation:</source>
            <translation>번역:</translation>
        </message>
        <message>
            <source>Translating %1$@ · %2$@-%3$@ / %4$@ segments</source>
            <translation>%1$@ 번역 중 · %2$@-%3$@ / %4$@ 세그먼트</translation>
        </message>
        <message>
            <source>Translate files</source>
            <translation>파일 번역</translation>
        </message>
        <message>
            <source>Reading %1$@…</source>
            <translation>%1$@ 읽는 중…</translation>
        </message>
        <message>
            <source>Document translation completed · %1$@</source>
            <translation>문서 번역 완료 · %1$@</translation>
        </message>
        <message>
            <source>Translation generated: %1$@
Save location: %2$@</source>
            <translation>번역 생성됨: %1$@
저장 위치: %2$@</translation>
        </message>
        <message>
            <source>PDF translation completed · %1$@</source>
            <translation>PDF 번역 완료 · %1$@</translation>
        </message>
        <message>
            <source>Exported bilingual PDF: %1$@
Save location: %2$@</source>
            <translation>이중 언어 PDF 내보냄: %1$@
저장 위치: %2$@</translation>
        </message>
        <message>
            <source>Recognizing picture text: %1$@…</source>
            <translation>이미지 텍스트 인식 중: %1$@…</translation>
        </message>
        <message>
            <source>Unable to read image: %1$@</source>
            <translation>이미지를 읽을 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>No text recognized in image %1$@.</source>
            <translation>이미지 %1$@에서 인식된 텍스트가 없습니다.</translation>
        </message>
        <message>
            <source>The image text has been recognized and the translation card is popping up.</source>
            <translation>이미지 텍스트를 인식했으며 번역 카드를 띄우는 중입니다.</translation>
        </message>
        <message>
            <source>Drag image · %1$@</source>
            <translation>끌어온 이미지 · %1$@</translation>
        </message>
        <message>
            <source>The ".%1$@" format is not currently supported. It supports dragging in DOCX, XLSX, PPTX, PDF, TXT/MD/RTF or common image files for translation.</source>
            <translation>".%1$@" 형식은 현재 지원되지 않습니다. DOCX, XLSX, PPTX, PDF, TXT/MD/RTF 또는 일반 이미지 파일을 끌어와 번역할 수 있습니다.</translation>
        </message>
        <message>
            <source>Bilingual translation has been generated: %1$@

%2$@</source>
            <translation>이중 언어 번역이 생성되었습니다: %1$@

%2$@</translation>
        </message>
    </context>
</TS>
