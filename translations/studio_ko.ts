<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Barcode detection is not installed</source>
            <translation>바코드 인식이 설치되어 있지 않습니다</translation>
        </message>
        <message>
            <source>fine</source>
            <translation>가늘게</translation>
        </message>
        <message>
            <source>in</source>
            <translation>중간</translation>
        </message>
        <message>
            <source>thick</source>
            <translation>굵게</translation>
        </message>
        <message>
            <source>Rectangular box</source>
            <translation>사각형</translation>
        </message>
        <message>
            <source>Oval frame</source>
            <translation>타원</translation>
        </message>
        <message>
            <source>Straight line</source>
            <translation>직선</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>화살표</translation>
        </message>
        <message>
            <source>Brush</source>
            <translation>브러시</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>텍스트</translation>
        </message>
        <message>
            <source>Highlighter pen</source>
            <translation>형광펜</translation>
        </message>
        <message>
            <source>Mosaic</source>
            <translation>모자이크</translation>
        </message>
        <message>
            <source>Gaussian blur</source>
            <translation>가우시안 흐림</translation>
        </message>
        <message>
            <source>Serial number mark</source>
            <translation>번호 표시</translation>
        </message>
        <message>
            <source>Drag toolbar</source>
            <translation>도구 막대 드래그</translation>
        </message>
        <message>
            <source>Texture to screen</source>
            <translation>화면에 고정</translation>
        </message>
        <message>
            <source>Screenshot translation (translated to %1$@)</source>
            <translation>스크린샷 번역(%1$@(으)로 번역)</translation>
        </message>
        <message>
            <source>Switch translation target language and translate</source>
            <translation>번역 대상 언어를 바꾸고 번역</translation>
        </message>
        <message>
            <source>Extract text (OCR automatic copy)</source>
            <translation>텍스트 추출(OCR 자동 복사)</translation>
        </message>
        <message>
            <source>Recognize QR code/barcode</source>
            <translation>QR 코드/바코드 인식</translation>
        </message>
        <message>
            <source>Send question to AI assistant</source>
            <translation>AI 도우미에게 질문 보내기</translation>
        </message>
        <message>
            <source>Cancel screenshot (Esc)</source>
            <translation>스크린샷 취소(Esc)</translation>
        </message>
        <message>
            <source>Particles</source>
            <translation>입자</translation>
        </message>
        <message>
            <source>Blurred</source>
            <translation>흐림</translation>
        </message>
        <message>
            <source>Strength: %1$@</source>
            <translation>강도: %1$@</translation>
        </message>
        <message>
            <source>Thickness: %1$@</source>
            <translation>두께: %1$@</translation>
        </message>
        <message>
            <source>Enter text…</source>
            <translation>텍스트 입력…</translation>
        </message>
        <message>
            <source>Drag and drop to select the screenshot area · Support annotation, mosaic, sticker, translation, word prompt and QR code recognition · Esc to cancel</source>
            <translation>드래그하여 스크린샷 영역 선택 · 주석, 모자이크, 고정, 번역, 단어 힌트, QR 코드 인식 지원 · Esc로 취소</translation>
        </message>
    </context>
</TS>
