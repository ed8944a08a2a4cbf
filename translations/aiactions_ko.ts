<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Natural</source>
            <translation>자연스럽게</translation>
        </message>
        <message>
            <source>Professional</source>
            <translation>전문적</translation>
        </message>
        <message>
            <source>Friendly</source>
            <translation>친근하게</translation>
        </message>
        <message>
            <source>Concise</source>
            <translation>간결하게</translation>
        </message>
        <message>
            <source>Polite</source>
            <translation>정중하게</translation>
        </message>
        <message>
            <source>Japanese business</source>
            <translation>일본식 비즈니스</translation>
        </message>
        <message>
            <source>Customer support</source>
            <translation>고객 지원</translation>
        </message>
        <message>
            <source>Summary return cannot be parsed</source>
            <translation>요약 결과를 해석할 수 없습니다</translation>
        </message>
        <message>
            <source>Explanation returns cannot be parsed</source>
            <translation>설명 결과를 해석할 수 없습니다</translation>
        </message>
        <message>
            <source>AI returns cannot be parsed</source>
            <translation>AI 응답을 해석할 수 없습니다</translation>
        </message>
        <message>
            <source>Only the local mode is turned on; continuous questioning and picture understanding need to turn off this mode and use the configured model.</source>
            <translation>로컬 전용 모드가 켜져 있습니다. 이어서 질문하거나 이미지를 이해하게 하려면 이 모드를 끄고 설정된 모델을 사용해야 합니다.</translation>
        </message>
        <message>
            <source>Continuous questioning returns that it cannot be parsed.</source>
            <translation>추가 질문에 대한 답변을 해석할 수 없습니다.</translation>
        </message>
        <message>
            <source>Only local mode is turned on; AI dialogue and picture understanding need to turn off this mode to use the configured model.</source>
            <translation>로컬 전용 모드가 켜져 있습니다. AI 대화와 이미지 이해를 사용하려면 이 모드를 끄고 설정된 모델을 사용해야 합니다.</translation>
        </message>
        <message>
            <source>AI dialogue returns cannot be parsed</source>
            <translation>AI 대화 응답을 해석할 수 없습니다</translation>
        </message>
        <message>
            <source>Meeting minutes require a configured AI model.</source>
            <translation>회의록을 만들려면 설정된 AI 모델이 필요합니다.</translation>
        </message>
        <message>
            <source>Writing mode returns Unable to parse</source>
            <translation>작성 모드 결과를 해석할 수 없습니다</translation>
        </message>
        <message>
            <source>Capability test returns cannot be parsed</source>
            <translation>기능 테스트 응답을 해석할 수 없습니다</translation>
        </message>
        <message>
            <source>The model did not correctly recognize the test image. Return: %1$@</source>
            <translation>모델이 테스트 이미지를 올바르게 인식하지 못했습니다. 응답: %1$@</translation>
        </message>
        <message>
            <source>The interface did not return valid JSON. Return: %1$@</source>
            <translation>인터페이스가 올바른 JSON을 반환하지 않았습니다. 응답: %1$@</translation>
        </message>
        <message>
            <source>The interface does not confirm the shutdown inference parameter. Return: %1$@</source>
            <translation>인터페이스가 추론(생각) 끄기 매개변수를 확인하지 않았습니다. 응답: %1$@</translation>
        </message>
        <message>
            <source>Base URL is invalid</source>
            <translation>Base URL이 올바르지 않습니다</translation>
        </message>
        <message>
            <source>The model is connected, but the underlying text instructions are not completed. Return: %1$@</source>
            <translation>모델에 연결되었지만 기본 텍스트 지시를 완료하지 못했습니다. 응답: %1$@</translation>
        </message>
    </context>
</TS>
